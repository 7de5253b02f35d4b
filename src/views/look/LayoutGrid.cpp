/*
 * Splits a page's width into two columns, snaps drawing areas to whole pixels and lays out wrapped
 * text. The functions keep no state, so equal arguments give equal results.
 */
#include "views/look/LayoutGrid.h"

namespace LayoutGrid
{
Columns columns (int pageWidth)
{
    Columns result;
    // A page 1000 wide gives a left column of 580, the right one at 616 and 384 wide. At 500 the
    // left is raised to 380 and the right to 220, which ends at 636, past the page.
    result.leftWidth = juce::jlimit (leftMinimum, leftMaximum, juce::roundToInt (leftShare * pageWidth));
    result.rightX = result.leftWidth + columnGap;
    result.rightWidth = juce::jmax (rightMinimum, pageWidth - result.rightX);
    return result;
}

juce::Rectangle<int> evenBounds (juce::Rectangle<float> area)
{
    // Masking the lowest bit rounds down to even for negative values too.
    const auto bounds = area.getSmallestIntegerContainer();
    // withLeft and withTop leave the right and bottom edges in place, so the bounds grow by a
    // pixel at most: 7 to 20 becomes 6 to 20.
    return bounds.withLeft (bounds.getX() & ~1).withTop (bounds.getY() & ~1);
}

juce::TextLayout textBlock (const juce::String& text, const juce::Font& font, juce::Colour colour, float width,
                            float lineSpacing)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setLineSpacing (lineSpacing);
    attributed.append (text, font, colour);

    juce::TextLayout layout;
    // A zero or negative width is raised to one pixel before the text is wrapped.
    layout.createLayout (attributed, juce::jmax (1.0f, width));
    return layout;
}

juce::TextLayout paragraph (const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    return textBlock (text, font, colour, width, lineSpacingShare * font.getHeight());
}
}
