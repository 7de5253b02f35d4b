#pragma once

#include "DemoProducts.h"

#include <juce_graphics/juce_graphics.h>

/** What one demo picture shows. The same request always draws the same pixels. */
struct PictureRequest
{
    juce::String productName;
    juce::String kindKey;
    PictureScene scene = PictureScene::synth;
    PictureShape shape = PictureShape::card;
    juce::int64 seed = 0;  // varies knob positions, notes and clips between pictures
};

/** Draws a picture that looks like a screenshot of the product, in its kind's colour.
    Needs no display: it renders into an off-screen image. */
juce::Image drawDemoPicture (const PictureRequest& request);

/** The pixel size of each shape. */
juce::Rectangle<int> pictureBounds (PictureShape shape);

/** The colour the Hub gives a kind: instrument amber, songwriting hot, effect blue, studio accent. */
juce::Colour kindColour (const juce::String& kindKey);
