#pragma once

#include <juce_graphics/juce_graphics.h>

/** The round picture of the person signed in, shared by the header's profile button and
    the profile page: a person figure when nobody is signed in, otherwise the initials on
    the Hub's accent-to-hot gradient. Signed in means the email is not empty. */
namespace Avatar
{
/** Draws inside the largest square centred in `area`. */
void draw (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& name, const juce::String& email);

/** Up to two capitals: the first letter of each of the first two words of the trimmed
    name, or, when the name has none, the first letter of the email. */
juce::String initials (const juce::String& name, const juce::String& email);
}
