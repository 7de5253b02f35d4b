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
}
