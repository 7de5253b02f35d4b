/*
 * Paints an area in layers: night ink first, then either the picture or, if Pictures has none to
 * draw, a tinted gradient with the mark on top. Asking for the picture also requests it when it is
 * new, so a later repaint can replace the fallback.
 */
#include "views/pictures/PictureFill.h"

#include "views/look/Palette.h"
#include "views/pictures/Pictures.h"

namespace PictureFill
{
bool draw (juce::Graphics& g, Pictures& pictures, const juce::String& address, juce::Rectangle<float> area,
           float cornerSize, const Fallback& fallback)
{
    const auto fillArea = [&] {
        if (cornerSize <= 0.0f)
        {
            g.fillRect (area);
            return;
        }

        juce::Path shape;
        shape.addRoundedRectangle (area, cornerSize);
        g.fillPath (shape);
    };

    g.setColour (Palette::nightInk);
    fillArea();

    // The picture is clipped to the rectangle only, which is why rounded corners depend on the
    // caller's clip.
    if (pictures.draw (g, address, area, true))
        return true;

    g.setGradientFill (juce::ColourGradient (fallback.tint, area.getTopLeft(), Palette::nightInk, area.getBottomRight(),
                                             false));
    fillArea();

    // The mark's square is centred whatever the area's shape: a mark of 64 in an area of 200 by
    // 100 starts at 68, 18.
    if (fallback.mark != nullptr)
        fallback.mark->drawWithin (g, juce::Rectangle<float> (fallback.markSize, fallback.markSize).withCentre (area.getCentre()),
                                   juce::RectanglePlacement::centred, fallback.markOpacity);

    return false;
}
}
