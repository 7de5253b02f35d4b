#pragma once

#include <juce_core/juce_core.h>

/** How making a job's changes went. */
struct ApplyResult
{
    juce::String error;  // for the user; empty when every entry was applied
    /** The changes for everyone never began: the administrator's prompt was refused, or
        none could be shown. The same changes in the user's own places would need none. */
    bool withoutPermission = false;
};
