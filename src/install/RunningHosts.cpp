/*
 * Recognises music hosts by how their program names begin and gives a name to show for the first
 * one found. The running programs' names are collected, then tested in order against one fixed
 * table.
 */
#include "install/RunningHosts.h"

#include "platform/RunningProcesses.h"

namespace RunningHosts
{
const juce::StringArray& hostTable()
{
    static const juce::StringArray table {
        // Windows program names, which also show up when hosts run in a compatibility layer.
        "FL64.exe", "FL.exe", "FL Studio", "Ableton Live", "reaper.exe", "Cubase", "Studio One.exe",
        "Bitwig Studio.exe", "Reason.exe", "Cakewalk.exe",
        // Native hosts on this system.
        "reaper", "bitwig-studio", "ardour", "Renoise", "carla", "qtractor", "zrythm", "lmms"
    };
    return table;
}

bool isHost (const juce::String& executableName)
{
    // A prefix match lets one entry cover versioned names: "Cubase" also matches "Cubase13.exe".
    for (const auto& entry : hostTable())
        if (executableName.startsWithIgnoreCase (entry))
            return true;
    return false;
}

juce::String displayNameOf (const juce::String& executableName)
{
    // Meant for names that isHost has already accepted, since two letters alone would fit
    // unrelated programs. "FL64.exe" becomes "FL Studio", while "Bitwig Studio.exe" loses only its
    // extension.
    if (executableName.startsWithIgnoreCase ("FL"))
        return "FL Studio";
    return executableName.containsChar ('.') ? executableName.upToLastOccurrenceOf (".", false, false)
                                             : executableName;
}

juce::String firstRunningHost (const juce::StringArray& executableNames)
{
    for (const auto& name : executableNames)
        if (isHost (name))
            return displayNameOf (name);
    return {};
}

juce::String findRunningHost()
{
    juce::StringArray programNames;
    for (const auto& process : RunningProcesses::snapshot())
        programNames.add (process.executableName);
    return firstRunningHost (programNames);
}
}
