#pragma once

#include "hub/HubSettings.h"
#include "hub/HubUpdateFlow.h"

/** The Hub update's real steps: the package from the catalog's site into the temp folder,
    the running program replaced in one rename, the installed copy's record told the new
    version, and the new program started on its own. */
namespace HubUpdateSteps
{
HubUpdateFlow::Steps make (const HubSettings& settings);

/** The user's text for a replacement that didn't happen. */
juce::String replacementError (bool wasCopied);
}
