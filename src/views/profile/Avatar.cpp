/*
 * Paints a round avatar with plain graphics calls and no stored state. The email decides between
 * the guest figure and the initials, and both are sized as fractions of one square, so they scale
 * together.
 */
#include "views/profile/Avatar.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"

namespace
{
// With a side of 100 the head is 36 across and spans 22 to 58 from the top; the body starts at 56
// and would run on to 128.
void drawGuest (juce::Graphics& g, juce::Rectangle<float> square)
{
    const auto side = square.getWidth();
    const auto centre = square.getCentre();

    g.setColour (Palette::withAlphaByte (Palette::accent, 0x24));
    g.fillEllipse (square);

    {
        // The clip must end with this block: the outline drawn afterwards straddles the circle's
        // edge and would lose its outer half.
        juce::Graphics::ScopedSaveState clipped (g);
        juce::Path circle;
        circle.addEllipse (square);
        g.reduceClipRegion (circle);

        g.setColour (Palette::withAlphaByte (Palette::accent, 0xD9));
        const auto head = side * 0.36f;
        g.fillEllipse (juce::Rectangle<float> (head, head).withCentre (centre.translated (0.0f, -0.1f * side)));
        // Only the top of the body shows: the circle cuts off the rest.
        g.fillEllipse (juce::Rectangle<float> (side * 0.6f, side * 0.72f).withCentre (centre.translated (0.0f, 0.42f * side)));
    }

    g.setColour (Palette::withAlphaByte (Palette::accent, 0x80));
    g.drawEllipse (square, 1.0f);
}

void drawPerson (juce::Graphics& g, juce::Rectangle<float> square, const juce::String& letters)
{
    g.setGradientFill (juce::ColourGradient (Palette::accent, square.getTopLeft(),
                                             Palette::hot, square.getBottomRight(), false));
    g.fillEllipse (square);

    g.setColour (Palette::white);
    g.setFont (Fonts::uiFont (square.getWidth() * 0.38f, Fonts::bold, 0.04f));
    g.drawText (letters, square, juce::Justification::centred, false);
}
}

namespace Avatar
{
juce::String initials (const juce::String& name, const juce::String& email)
{
    juce::StringArray words;
    words.addTokens (name.trim(), " \t\r\n", {});
    // Two spaces in a row yield an empty token, which would otherwise use up one of the two
    // places.
    words.removeEmptyStrings();

    juce::String letters;
    for (int i = 0; i < juce::jmin (2, words.size()); ++i)
        letters << words[i].substring (0, 1);

    if (letters.isEmpty())
        letters = email.trim().substring (0, 1);

    return letters.toUpperCase();
}

void draw (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& name, const juce::String& email)
{
    // A wide or tall area still gets a circle, centred along the longer side.
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    if (side <= 0.0f)
        return;

    const auto square = juce::Rectangle<float> (side, side).withCentre (area.getCentre());

    if (email.isEmpty())
        drawGuest (g, square);
    else
        drawPerson (g, square, initials (name, email));
}
}
