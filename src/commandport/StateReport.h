#pragma once

#include "commandport/HubState.h"

#include <juce_core/juce_core.h>

/** The fourteen-line report the command port gives for "state" and after every wait. */
namespace StateReport
{
/** The report, one "key: value" per line, no line feed after the last. `dialogTitles`
    are the titles of the open dialogs; width and height are the controller's size. Pure. */
[[nodiscard]] juce::String format (const HubState& state, const juce::StringArray& dialogTitles, int width, int height);
}
