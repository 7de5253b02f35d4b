#pragma once

#include "hub/HubSettings.h"
#include "hub/HubUpdateFlow.h"
#include "hub/ShopConnection.h"

/** The Hub update's real steps: the package from the catalog's site (or the shop, with the
    signed-in account's token) into its own folder in the temp folder, held while the
    update runs, the running program replaced in one rename, the installed copy's record
    told the new version, and the new program started on its own. */
namespace HubUpdateSteps
{
HubUpdateFlow::Steps make (const HubSettings& settings, ShopConnection& shop);

/** The user's text for a replacement that didn't happen. */
juce::String replacementError (bool wasCopied);
}
