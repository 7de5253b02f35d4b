/*
 * Finds the installed program among the running processes by comparing full paths, and gives back
 * its process id.
 */
#include "local/StudioProcess.h"

namespace StudioProcess
{
std::optional<int> findRunning (const std::vector<RunningProcess>& processes, const juce::File& installedProgram)
{
    const auto path = installedProgram.getFullPathName();
    for (const auto& process : processes)
        if (process.executablePath == path)
            return process.pid;
    return std::nullopt;
}
}
