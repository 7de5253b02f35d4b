#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two faces the Hub draws text in, and the pill helpers built on them. */
namespace Fonts
{
enum Style
{
    plain = 0,
    bold = 1
};

/** The interface face: "Segoe UI" where installed, otherwise Inter, which the program
    carries (so screenshots stay the same from machine to machine). Height max(10, size × 1.08). */
juce::Font uiFont (float size, int style = plain, float kerning = 0.0f);

/** The embedded display face (Michroma). Height max(10, size). Characters it lacks come
    from the interface face, then from whatever face of the system has them. */
juce::Font displayFont (float size, float kerning = 0.0f);

/** The family name `uiFont` uses on this computer. */
const juce::String& uiTypefaceName();

/** Width of a text laid out on one line in a font. */
float textWidth (const juce::String& text, const juce::Font& font);

/** The text as it fits in `width` on one line: whole when it fits, else its start and its
    end with an ellipsis between them (paths read best with both ends kept). */
juce::String elideMiddle (const juce::String& text, const juce::Font& font, float width);

/** The width a pill needs for its text: the text in uiFont (10, bold, 0.14) plus 22. */
float pillWidth (const juce::String& text);

/** A pill: the rectangle rounded by half its height, filled with the colour at alpha
    0x26, the text in the colour, centred, with an ellipsis when it doesn't fit. */
void drawPill (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour);
}
