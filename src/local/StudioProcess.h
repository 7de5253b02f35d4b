#pragma once

#include "platform/RunningProcesses.h"

#include <optional>

/** Telling the installed Studio apart among running programs. */
namespace StudioProcess
{
/** The first process (in the list's order) that runs exactly `installedProgram`, by its
    full path (file names differ by letter case here). A copy started from another folder
    is another program. */
std::optional<int> findRunning (const std::vector<RunningProcess>& processes, const juce::File& installedProgram);
}
