/*
 * Holds two texts and paints them side by side on one line. Each setter works out the new state
 * first and repaints only if it differs, so repeated calls with the same values cost no drawing.
 */
#include "views/frame/StatusFooter.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"

void StatusFooter::setStatus (const juce::String& text, bool isError, const juce::String& noticeAbove)
{
    const bool isRepeatedAbove = ! isError && text == noticeAbove;
    // The hidden flag is compared too, because the notice above can change while the status text
    // stays the same.
    if (text == status && isError == statusIsError && isRepeatedAbove == statusHidden)
        return;
    status = text;
    statusIsError = isError;
    statusHidden = isRepeatedAbove;
    repaint();
}

void StatusFooter::setPlaces (const juce::String& pluginFolder, bool isDeveloperCatalog)
{
    juce::String text;
    // The separator isn't ASCII, so it has to be read explicitly as UTF-8.
    if (isDeveloperCatalog)
        text << "Developer catalog" << juce::String::fromUTF8 (" \xc2\xb7 ");
    text << "Plugins go to " << pluginFolder;
    if (text == places)
        return;
    places = text;
    repaint();
}

void StatusFooter::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    const auto left = area.withWidth (juce::roundToInt (area.getWidth() * 0.7f));
    // Starts where the left part ends, so rounding leaves no gap: 956 splits into 669 and 287.
    const auto right = area.withLeft (left.getRight());

    if (! statusHidden)
    {
        g.setColour (statusIsError ? Palette::hot : Palette::slate);
        g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
        g.drawFittedText (status, left, juce::Justification::centredLeft, 1, 0.8f);
    }

    g.setColour (Palette::muted);
    g.setFont (Fonts::uiFont (11.0f));
    g.drawFittedText (places, right, juce::Justification::centredRight, 1, 0.8f);
}
