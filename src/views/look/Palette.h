#pragma once

#include <juce_graphics/juce_graphics.h>

/** The Hub's colours. Every view draws with these; `withAlphaByte` gives a colour with its
    alpha byte replaced (0x26 for a pill's fill, for example). */
namespace Palette
{
inline const juce::Colour accent { 0xFF6B4EF6 };
inline const juce::Colour amber { 0xFFB9811D };
inline const juce::Colour nightInk { 0xFF0B0A12 };
inline const juce::Colour lilacGrey { 0xFFB4B0C4 };
inline const juce::Colour ink { 0xFF1D1D1F };
inline const juce::Colour hot { 0xFFE8366F };
inline const juce::Colour rule { 0xFFD2D2D7 };
inline const juce::Colour dusk { 0xFF8F8AA3 };
inline const juce::Colour slate { 0xFF515154 };
inline const juce::Colour white { 0xFFFFFFFF };
inline const juce::Colour line { 0xFFE3E3E8 };
inline const juce::Colour muted { 0xFF737378 };
inline const juce::Colour mist { 0xFFF5F3FF };
inline const juce::Colour blue { 0xFF2B86D6 };
inline const juce::Colour canvas { 0xFFF5F5F7 };
inline const juce::Colour green { 0xFF12A184 };

inline juce::Colour withAlphaByte (juce::Colour colour, juce::uint8 alpha)
{
    return colour.withAlpha (alpha);
}

/** `ink` blended 40 % of the way towards `slate`: secondary lines on the product and
    profile pages. */
juce::Colour secondaryInk();

/** The colour of a product kind: instruments amber, songwriting hot, effects blue, the DAW accent. */
juce::Colour kindColour (int kind);
}
