#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One process as the system lists it. */
struct RunningProcess
{
    int pid = 0;
    juce::String executablePath;  // the full path of its program; may be empty when hidden from us
    juce::String executableName;  // the last part of that path (or of what the process says it runs)
};

namespace RunningProcesses
{
/** Every process this user can see, in ascending process id. A process whose program
    path is hidden (another user's) is named from its command line, and failing that
    from the short name the kernel keeps for it. Empty when the list can't be read. */
std::vector<RunningProcess> snapshot();
}
