/*
 * Reads and resets the kernel's memory counters for this process through files under /proc/self,
 * keeping no state between calls.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace ProcessMemory
{
juce::int64 statusKilobytes (const char* field)
{
    std::ifstream status ("/proc/self/status");
    const std::string prefix = std::string (field) + ":";

    for (std::string line; std::getline (status, line);)
    {
        // The colon in the prefix stops a field from matching a longer name that merely begins
        // with it.
        if (line.rfind (prefix, 0) != 0)
            continue;

        std::istringstream value (line.substr (prefix.size()));
        juce::int64 kilobytes = -1;
        value >> kilobytes;
        return kilobytes;
    }

    return -1;
}

bool resetPeak()
{
    // "5" resets the peak resident set size (Linux 4.0 and later).
    std::ofstream clearRefs ("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return clearRefs.good();
}
}
