#pragma once

#include "platform/RunningProcesses.h"

#include <optional>

/** Telling the installed Studio apart among running programs. */
namespace StudioProcess
{
    /** The first process (in the list's order) that runs exactly `installedProgram`: its
        program name matches (letter case ignored, as a quick sieve), and its full path is the
        same file. A copy started from another folder is another program. */
    std::optional<int> findRunning (const std::vector<RunningProcess>& processes, const juce::File& installedProgram);
}
