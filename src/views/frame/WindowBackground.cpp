/*
 * Draws the window's backdrop from a cached picture, because filling large gradients on each paint
 * is slow. The picture is made again when its size in physical pixels changes; the horizontal
 * rules are drawn on top each time, so they can move without a rebuild.
 */
#include "views/frame/WindowBackground.h"

#include "views/look/Palette.h"

void WindowBackground::draw (juce::Graphics& g, int width, int height, std::initializer_list<int> ruleYs)
{
    // At scale 2 a window of 1000 by 700 gets a picture of 2000 by 1400, which keeps it sharp.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int imageWidth = juce::roundToInt ((float) width * scale), imageHeight = juce::roundToInt ((float) height * scale);
    if (imageWidth > 0 && imageHeight > 0 && (picture.getWidth() != imageWidth || picture.getHeight() != imageHeight))
    {
        // The pixels aren't cleared, since the first gradient covers them all.
        picture = juce::Image (juce::Image::RGB, imageWidth, imageHeight, false);
        juce::Graphics pictureGraphics (picture);
        pictureGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintGradients (pictureGraphics, (float) width, (float) height);
    }
    if (picture.isValid())
        g.drawImage (picture, juce::Rectangle<int> (width, height).toFloat());

    g.setColour (Palette::line);
    for (auto y : ruleYs)
        g.fillRect (0, y, width, 1);
}

void WindowBackground::paintGradients (juce::Graphics& g, float width, float height)
{
    g.setGradientFill (juce::ColourGradient (Palette::white, 0.0f, 0.0f, Palette::canvas, 0.0f, height, false));
    g.fillAll();

    // Two radial glows, centred on the left and right edges, fade to nothing at 0.45 of the width:
    // at 1000 wide they end at 450 and 550, so they don't overlap.
    for (auto [x, colour] : { std::pair { 0.0f, Palette::accent }, std::pair { width, Palette::hot } })
    {
        const juce::Point<float> centre (x, 0.15f * height);
        g.setGradientFill (juce::ColourGradient (Palette::withAlphaByte (colour, 0x1F), centre,
                                                 Palette::withAlphaByte (colour, 0x00), centre.translated (0.45f * width, 0.0f), true));
        g.fillAll();
    }
}
