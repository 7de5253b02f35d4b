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
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

float pillWidth (const juce::String& text)
{
    return textWidth (text, uiFont (10.0f, bold, 0.14f)) + 22.0f;
}

void drawPill (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (Palette::withAlphaByte (colour, 0x26));
    g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
    g.setColour (colour);
    g.setFont (uiFont (10.0f, bold, 0.14f));
    g.drawText (text, area, juce::Justification::centred, true);
}
}
