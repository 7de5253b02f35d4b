#include "install/apply/ElevationResult.h"

const juce::String ElevationResult::declinedText ("The system didn't get permission to install. Nothing was changed");
const juce::String ElevationResult::couldNotStartText ("The installer couldn't start");

namespace
{
bool saysRefusedOrDismissed (const juce::String& errorOutput)
{
    return errorOutput.containsIgnoreCase ("not authorized")
        || errorOutput.containsIgnoreCase ("not authorised")
        || errorOutput.containsIgnoreCase ("dismissed");
}
}

ElevationResult elevationResultOf (bool wasStarted, int exitCode, const juce::String& errorOutput)
{
    using Outcome = ElevationResult::Outcome;

    const auto& declinedText = ElevationResult::declinedText;
    const auto& couldNotStartText = ElevationResult::couldNotStartText;

    if (! wasStarted)
        return { Outcome::couldNotStart, couldNotStartText };

    // The apply step ends with 1 when an entry failed: it ran, and its result file says why.
    if (exitCode == 0 || exitCode == 1)
        return { Outcome::ran, {} };

    // Without a polkit service pkexec cannot ask anybody, and says so with 127 as well.
    if (errorOutput.containsIgnoreCase ("Error getting authority"))
        return { Outcome::couldNotStart, couldNotStartText };

    if (exitCode == 126 || (exitCode == 127 && saysRefusedOrDismissed (errorOutput)))
        return { Outcome::declined, declinedText };

    return { Outcome::couldNotStart, couldNotStartText };
}
