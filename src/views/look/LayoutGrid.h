#pragma once

#include <juce_graphics/juce_graphics.h>

/** The grid the product page and the profile page share: two columns, the spacings between
    their sections and paragraphs, and the whole-pixel bounds their parts are drawn in. */
namespace LayoutGrid
{
/** The left column takes 58 % of the page, between these widths; the right column keeps
    at least its minimum, so a narrow page grows wider than its viewport. */
inline constexpr double leftShare = 0.58;
inline constexpr int leftMinimum = 380;
inline constexpr int leftMaximum = 800;
inline constexpr int rightMinimum = 220;
/** Between the two columns. */
inline constexpr int columnGap = 36;

/** Above a section's heading, from whatever came before it. */
inline constexpr float sectionGap = 28.0f;
/** A heading's own height (its capitals are small). */
inline constexpr float headingHeight = 14.0f;
/** The height of a row in a two-column table of labels and values. */
inline constexpr float tableRowHeight = 30.0f;

/** Extra space between the lines of a paragraph, as a share of its font's height. */
inline constexpr float lineSpacingShare = 0.42f;

struct Columns
{
    int leftWidth = 0;  // from x = 0
    int rightX = 0;
    int rightWidth = 0;
};

/** The two columns of a page `pageWidth` wide. */
[[nodiscard]] Columns columns (int pageWidth);

/** The whole-pixel bounds a component takes to draw `area`, which may fall between pixels:
    the smallest rectangle around it, its top-left corner moved down to even coordinates.
    Texts round half-pixel positions to even, so only an even shift keeps them on the
    pixels they had on the page. */
[[nodiscard]] juce::Rectangle<int> evenBounds (juce::Rectangle<float> area);

/** A block of text wrapped at word boundaries from the top left, with `lineSpacing` extra
    pixels between its lines. */
[[nodiscard]] juce::TextLayout textBlock (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                          float width, float lineSpacing);

/** A paragraph as both pages set them: a text block with the paragraph line spacing. */
[[nodiscard]] juce::TextLayout paragraph (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                          float width);
}
