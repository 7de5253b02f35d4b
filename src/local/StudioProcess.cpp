#include "local/StudioProcess.h"

namespace StudioProcess
{
std::optional<int> findRunning (const std::vector<RunningProcess>& processes, const juce::File& installedProgram)
{
    const auto name = installedProgram.getFileName();
    const auto path = installedProgram.getFullPathName();
    for (const auto& process : processes)
        // File names differ by letter case here, so the decisive test is the exact path.
        if (process.executableName.equalsIgnoreCase (name) && process.executablePath == path)
            return process.pid;
    return std::nullopt;
}
}
