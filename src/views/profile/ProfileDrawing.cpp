/*
 * Draws the card background and section heading in one style, and supplies the note font and
 * separator that go with them.
 */
#include "views/profile/ProfileDrawing.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"

namespace ProfileDrawing
{
void card (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The half pixel inset puts the 1 pixel outline wholly inside the area, on whole pixels.
    const auto inside = area.reduced (0.5f);
    g.setColour (Palette::white);
    g.fillRoundedRectangle (inside, 12.0f);
    g.setColour (Palette::rule);
    g.drawRoundedRectangle (inside, 12.0f, 1.0f);
}

void sectionLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (Palette::accent);
    g.fillRect (area.withWidth (3.0f));
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.18f));
    // Leaves 11 pixels between the 3 pixel bar and the text.
    g.drawText (text, area.withTrimmedLeft (14.0f), juce::Justification::centredLeft, true);
}

juce::Font noteFont()
{
    return Fonts::uiFont (12.0f, Fonts::plain, 0.0f);
}

juce::String middleDot()
{
    return juce::String::charToString ((juce::juce_wchar) 0x00B7);
}
}
