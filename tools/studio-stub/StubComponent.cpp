/*
 * Paints a fixed heading and, below it, the received arguments one to a line. paint keeps a single
 * rectangle and slices each piece off its top, so the order of the removeFromTop calls is the
 * layout, and the list gets the height that is left.
 */
#include "StubComponent.h"

StubComponent::StubComponent (const juce::StringArray& argumentsReceived)
    : arguments (argumentsReceived)
{
    // StudioWindow sizes itself to its content, so the size has to be set by the time the
    // constructor ends.
    setSize (720, 460);
}

void StubComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF0B0A12));
    auto area = getLocalBounds().reduced (32);

    g.setColour (juce::Colour (0xFF6B4EF6));
    g.fillRect (area.removeFromTop (6).removeFromLeft (64));
    area.removeFromTop (18);

    g.setColour (juce::Colours::white);
    g.setFont (juce::FontOptions (30.0f, juce::Font::bold));
    g.drawText ("Elvarin Studio", area.removeFromTop (40), juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xFFB4B0C4));
    g.setFont (juce::FontOptions (16.0f));
    g.drawText ("This is the stand-in Studio that the VORN AUDIO Hub's demo and tests install and start.",
                area.removeFromTop (28), juce::Justification::centredLeft);
    area.removeFromTop (20);

    g.setColour (juce::Colours::white);
    g.drawText ("Started with:", area.removeFromTop (26), juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xFFB4B0C4));
    g.setFont (juce::FontOptions (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain));
    if (arguments.isEmpty())
        g.drawText ("(no arguments)", area.removeFromTop (22), juce::Justification::centredLeft);
    // At the starting size 460 - 64 - 138 = 258 px are left here, room for eleven full lines of 22
    // px.
    for (const auto& argument : arguments)
        g.drawText (argument, area.removeFromTop (22), juce::Justification::centredLeft, true);
}
