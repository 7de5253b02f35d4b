/*
 * Lists the processes under /proc and finds a program name for each. snapshot collects the numeric
 * folder names, sorts them and has describe look up each one; describe tries the program link,
 * then the command line, then the short name. Processes can end between these steps, so each
 * lookup may come back empty.
 */
#include "platform/RunningProcesses.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace
{
juce::String readLink (const juce::String& path)
{
    char target[PATH_MAX];
    const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target) - 1);
    // readlink writes no end mark, so the text is made from the length it returns.
    if (length <= 0)
        return {};
    return juce::String::fromUTF8 (target, (int) length);
}

/** The first word of a command line as the kernel keeps it (words end with a zero byte). */
juce::String firstCommandLineWord (int pid)
{
    juce::MemoryBlock bytes;
    if (! juce::File ("/proc/" + juce::String (pid) + "/cmdline").loadFileAsData (bytes) || bytes.isEmpty())
        return {};
    const auto* text = static_cast<const char*> (bytes.getData());
    // Without a zero byte the search ends at the end of the data, and the whole of it is the word.
    const auto length = std::find (text, text + bytes.getSize(), '\0') - text;
    return juce::String::fromUTF8 (text, (int) length);
}

juce::String lastPartOf (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false);
}

RunningProcess describe (int pid)
{
    RunningProcess process;
    process.pid = pid;
    process.executablePath = readLink ("/proc/" + juce::String (pid) + "/exe");

    auto named = process.executablePath;
    // The fallbacks fill in the name alone; `executablePath` stays empty, so callers can tell that
    // the path wasn't visible.
    if (named.isEmpty())
        named = firstCommandLineWord (pid);
    if (named.isEmpty())
        named = juce::File ("/proc/" + juce::String (pid) + "/comm").loadFileAsString().trimEnd();

    process.executableName = lastPartOf (named);
    return process;
}
}

namespace RunningProcesses
{
std::vector<RunningProcess> snapshot()
{
    std::vector<int> pids;
    if (auto* folder = ::opendir ("/proc"))
    {
        while (const auto* entry = ::readdir (folder))
        {
            const juce::String name (entry->d_name);
            // Process folders are named by their id, so entries such as "self" are passed over.
            if (name.isNotEmpty() && name.containsOnly ("0123456789"))
                pids.push_back (name.getIntValue());
        }
        ::closedir (folder);
    }
    std::sort (pids.begin(), pids.end());

    std::vector<RunningProcess> processes;
    processes.reserve (pids.size());
    for (auto pid : pids)
    {
        auto process = describe (pid);
        // A process that ended while the list was read has nothing left to name it by.
        if (process.executableName.isNotEmpty())
            processes.push_back (std::move (process));
    }
    return processes;
}
}
