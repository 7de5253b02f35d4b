/*
 * Blends the secondary text colour from two palette entries and picks a colour for a product
 * kind's number.
 */
#include "views/look/Palette.h"

namespace Palette
{
juce::Colour secondaryInk()
{
    static const auto blended = [] {
        auto mix = [] (juce::uint8 from, juce::uint8 to) {
            // The differences are taken as int because they may be negative. Red goes from 29
            // towards 81: 52 * 102 / 256 is 20, giving 49.
            return (juce::uint8) (from + ((int) to - (int) from) * 102 / 256);
        };
        return juce::Colour (mix (ink.getRed(), slate.getRed()), mix (ink.getGreen(), slate.getGreen()),
                             mix (ink.getBlue(), slate.getBlue()), mix (ink.getAlpha(), slate.getAlpha()));
    }();
    return blended;
}

juce::Colour kindColour (int kind)
{
    // Any number without a case of its own, negative ones included, gets amber.
    switch (kind)
    {
        case 1: return hot;     // songwriting
        case 2: return blue;    // effect
        case 3: return accent;  // the DAW
        default: return amber;  // instrument
    }
}
}
