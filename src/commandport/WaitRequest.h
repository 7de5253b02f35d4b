#pragma once

#include "commandport/HubState.h"
#include "commandport/PortCommand.h"

/** What a "wait KIND [ARG] [SECONDS]" line asks for, and the test whether it holds. */
struct WaitRequest
{
    juce::String kind;      // lower-cased; empty when the line names none
    juce::String argument;  // the product or the status words; may be empty
    double seconds = 60.0;  // within 1 to 600

    [[nodiscard]] static WaitRequest fromCommand (const PortCommand& command);

    /** Whether the Hub is in the state waited for. Unknown kinds hold at once. */
    bool holdsFor (const HubState& state) const;

    /** The answers once it holds and when time runs out, each followed by the report. */
    juce::String doneReply (const juce::String& report) const;
    juce::String timeoutReply (const juce::String& report) const;
};
