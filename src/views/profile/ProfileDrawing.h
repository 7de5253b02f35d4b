#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing shared by the profile page's sections, so its cards and labels look alike. */
namespace ProfileDrawing
{
/** A white card with a rounded rule outline, filling `area`. */
void card (juce::Graphics& g, juce::Rectangle<float> area);

/** A section's small capitals label with the accent bar on its left. */
void sectionLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area);

/** The font of the small grey paragraphs under the forms and the credits. */
juce::Font noteFont();

/** "·", the separator inside a line. */
juce::String middleDot();
}
