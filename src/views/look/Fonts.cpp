/*
 * Builds the two kinds of font and measures, shortens and frames single lines of text with them.
 * Both font builders take their faces from Typefaces, so the first call for a font may also be the
 * one that makes them. Measuring goes through textWidth, and pillWidth and drawPill have to name
 * the same font, or a pill's width would no longer match its text.
 */
#include "views/look/Fonts.h"

#include "views/look/Typefaces.h"
#include "views/look/Palette.h"

namespace Fonts
{
const juce::String& uiTypefaceName()
{
    return interfaceTypefaceName();
}

juce::Font uiFont (float size, int style, float kerning)
{
    // The scaling comes before the floor: size 9 gives 9.72 and is raised to 10, size 12 gives
    // 12.96.
    return juce::Font (juce::FontOptions (uiTypefaceName(), juce::jmax (10.0f, size * 1.08f),
                                          style == bold ? juce::Font::bold : juce::Font::plain))
        .withExtraKerningFactor (kerning);
}

juce::Font displayFont (float size, float kerning)
{
    // A name in a script the display face lacks is drawn in the interface face, the same
    // one on every computer, before the system is asked for any other.
    return juce::Font (juce::FontOptions (displayTypeface())
                           .withHeight (juce::jmax (10.0f, size))
                           .withFallbacks ({ uiTypefaceName() })
                           .withFallbackEnabled (true))
        .withExtraKerningFactor (kerning);
}

float textWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // A count of -1 takes the glyphs to the end of the line, and true counts white space, so
    // trailing spaces add to the width.
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

juce::String elideMiddle (const juce::String& text, const juce::Font& font, float width)
{
    if (textWidth (text, font) <= width)
        return text;

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // An odd count gives the extra character to the start: 5 kept means 3 from the start and 2
    // from the end.
    const auto withKept = [&] (int kept) {
        const auto head = (kept + 1) / 2;
        return text.substring (0, head) + ellipsis + text.substring (text.length() - (kept - head));
    };
    // The most characters that still fit, found by halving.
    int fits = 0, tooMany = text.length();
    // The whole text is already known to be too wide, so tooMany starts at its length. With 10
    // characters of which 6 fit, the tries are 5 (fits), 7 (too wide) and 6 (fits), and the loop
    // stops at 6 and 7.
    while (tooMany - fits > 1)
    {
        const auto middle = (fits + tooMany) / 2;
        (textWidth (withKept (middle), font) <= width ? fits : tooMany) = middle;
    }
    // When not even one character fits, this is the ellipsis alone, whatever its own width.
    return withKept (fits);
}

float pillWidth (const juce::String& text)
{
    return textWidth (text, uiFont (10.0f, bold, 0.14f)) + 22.0f;
}

void drawPill (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (Palette::withAlphaByte (colour, 0x26));
    g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
    // The fill used a faint version of the colour, so the full one is set again for the text.
    g.setColour (colour);
    g.setFont (uiFont (10.0f, bold, 0.14f));
    g.drawText (text, area, juce::Justification::centred, true);
}
}
