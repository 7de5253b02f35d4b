#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Pictures;

/** A catalog picture covering an area, or while there is none to draw, a tinted stand-in
    with the product's mark: the cards and the product page's large picture all do this. */
namespace PictureFill
{
struct Fallback
{
    juce::Colour tint;                     // at the top left, fading to night ink at the bottom right
    const juce::Drawable* mark = nullptr;  // centred in the area; may be null
    float markSize = 64.0f;
    float markOpacity = 1.0f;
};

/** Fills the area (its corners rounded by `cornerSize`, square at 0) with night ink and
    draws the picture over it, covering it; draws the fallback instead when the picture
    has not arrived or cannot be had. True when the picture itself was drawn. The caller
    clips to the area's shape. */
bool draw (juce::Graphics& g, Pictures& pictures, const juce::String& address, juce::Rectangle<float> area,
           float cornerSize, const Fallback& fallback);
}
