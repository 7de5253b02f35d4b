#pragma once

#include <juce_core/juce_core.h>

/** Starting another program that lives on independently of the Hub. */
namespace DetachedLaunch
{
/** Runs `program` with `arguments` (each one word, passed as given, never through a shell)
    in a session of its own, so it outlives the Hub and is never left as a zombie. Its
    input is /dev/null; its output goes where the Hub's goes; nothing else of the Hub's
    open files is handed on. Returns an error text, empty once the program has started. */
juce::String start (const juce::File& program, const juce::StringArray& arguments);

/** Starts a detached remover that waits until the process `processId` has ended (at most
    a minute), then deletes `folder` with everything in it. The folder reaches the remover
    as an argument of its own, never as part of a command text, so no character in it can
    change what runs. Returns an error text, empty once the remover has started. */
juce::String removeAfterExit (const juce::File& folder, int processId);

/** removeAfterExit for this process: the folder goes once the Hub has quit. */
juce::String removeAfterThisProcess (const juce::File& folder);
}
