#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

/** One line received on the command port, split the way every command reads it. Built only
    by `parse`, which accepts any text (the line comes from outside and is not trusted).
*/
struct PortCommand
{
    juce::StringArray tokens;  // split at spaces; a run in double quotes stays one token, quotes kept
    juce::String word;         // the first token, lower-cased; empty for an empty line
    juce::String rest;         // the text after the first token, trimmed

    [[nodiscard]] static PortCommand parse (const juce::String& line);

    /** The token's value: one pair of surrounding double quotes removed. A lone quote stays. */
    [[nodiscard]] static juce::String unquote (const juce::String& token);

    /** The token at `index`, unquoted; empty when there is none. */
    juce::String argument (int index) const;

    /** The new top of a scrolled view for "top", "bottom", "up", "down" or a pixel count,
        before the view keeps it within its range (never below 0). */
    [[nodiscard]] static int scrollTop (const juce::String& where, int currentTop, int visibleHeight, int contentHeight);

    /** The controller size a "window" command asks for, each side kept within the window's limits. */
    [[nodiscard]] static juce::Point<int> windowSize (const juce::String& width, const juce::String& height);
};
