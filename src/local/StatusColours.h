#pragma once

#include <juce_core/juce_core.h>

/** The four palette colours (ARGB) that the status rules hand to the views.
    Plain integers, so the rules stay free of juce_graphics; a view turns one into a
    colour with juce::Colour (argb). The views keep the whole palette of their own. */
namespace StatusColours
{
constexpr juce::uint32 accent = 0xFF6B4EF6;
constexpr juce::uint32 green = 0xFF12A184;
constexpr juce::uint32 amber = 0xFFB9811D;
constexpr juce::uint32 muted = 0xFF737378;
}
