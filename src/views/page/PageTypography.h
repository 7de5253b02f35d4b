#pragma once

#include <juce_graphics/juce_graphics.h>

/** How the product page sets its blocks of text: each kind's font, colour and the extra
    space between its lines. The layout wraps them; the page draws them as laid out. */
namespace PageTypography
{
struct Style
{
    juce::Font font;
    juce::Colour colour;
    float lineSpacing = 0.0f;
};

/** The line under the title, at the top of the right column. */
Style tagline();
/** The description's paragraphs in the left column. */
Style description();
/** A bulleted item of a right-column section ("WHAT'S INSIDE", "WHAT'S NEW"). */
Style sectionItem();
/** A bulleted note of an earlier version, quieter than the current version's. */
Style earlierNote();
}
