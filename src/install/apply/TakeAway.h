#pragma once

#include <juce_core/juce_core.h>

/** Moves an installed bundle or app folder out of the way before it is replaced or removed.
    It is renamed to its name + ".removing" first and only then deleted: a rename that a
    running program prevents leaves the product untouched and working.

    Returns displayName + " is in use. Close it (or your music software) and try again"
    when the rename fails, empty otherwise (also when nothing is at `path`). A leftover
    ".removing" from an earlier attempt is cleared first; a failing delete after the
    rename is not reported. */
[[nodiscard]] juce::String removeInUse (const juce::File& path, const juce::String& displayName);
