#pragma once

#include <juce_core/juce_core.h>

/** What the administrator prompt (pkexec) did, read from how it ended. */
struct ElevationResult
{
    enum class Outcome
    {
        ran,           // the apply step ran; its result file tells the rest
        declined,      // the user refused or dismissed the prompt
        couldNotStart  // no prompt could be shown, or pkexec is missing or failed
    };

    Outcome outcome = Outcome::couldNotStart;
    juce::String error;  // the text for the user; empty when the apply step ran

    /** The texts of the two ways the administrator's step doesn't run. */
    static const juce::String declinedText, couldNotStartText;
};

/** Maps pkexec's end to a result. pkexec gives back the apply step's own exit code (0 or 1)
    when it ran it, 126 when the prompt was dismissed, and 127 both when authorisation was
    refused and on its own errors, which only its error output tells apart.
    `wasStarted` is false when pkexec could not be started at all. */
[[nodiscard]] ElevationResult elevationResultOf (bool wasStarted, int exitCode, const juce::String& errorOutput);
