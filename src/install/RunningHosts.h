#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Which well-known music software is running. A host that has loaded a plugin may keep it
    from being replaced, so the Hub asks before changing plugins while one runs. */
namespace RunningHosts
{
/** The program-name beginnings that mark a host, matched with letter case ignored. */
const juce::StringArray& hostTable();

/** True when `executableName` begins with one of the table's entries. */
bool isHost (const juce::String& executableName);

/** How the warning names a host: "FL Studio" for any program whose name begins with "FL",
    otherwise the program name up to its last "." (all of it when it has none). */
juce::String displayNameOf (const juce::String& executableName);

/** The display name of the first host among `executableNames`, in their order; empty
    when none is a host. */
juce::String firstRunningHost (const juce::StringArray& executableNames);

/** The display name of the first host running on this computer now (in process id
    order); empty when none runs. */
juce::String findRunningHost();
}
