#pragma once

#include "commandport/HubState.h"

#include <juce_core/juce_core.h>

/** The report the command port gives for "state" and after every wait: fourteen lines
    from `view` to `window` in a fixed order, then the lines added later (`page says`,
    `install for`, `just me`, `kept`). */
namespace StateReport
{
/** The report, one "key: value" per line, no line feed after the last. `dialogTitles`
    are the titles of the open dialogs; width and height are the controller's size. Pure. */
[[nodiscard]] juce::String format (const HubState& state, const juce::StringArray& dialogTitles, int width, int height);
}
