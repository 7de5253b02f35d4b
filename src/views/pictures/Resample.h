#pragma once

#include <juce_graphics/juce_graphics.h>

/** The arithmetic behind drawing a picture into a rectangle: where it goes and how big it
    is in physical pixels, and the area-averaging downscale that makes the smaller copy.
    Pure functions: no cache, no message thread needed. */
namespace Resample
{
/** Where a picture lands when drawn into an area. */
struct Placement
{
    int targetWidth = 0;  // physical pixels, rounded
    int targetHeight = 0;
    juce::Rectangle<float> drawArea;  // logical pixels: the target size at its position

    bool operator== (const Placement& other) const noexcept
    {
        return targetWidth == other.targetWidth && targetHeight == other.targetHeight && drawArea == other.drawArea;
    }
};

/** Covering scales the picture until it fills the area (cropped, top edge kept, centred
    sideways); fitting scales it until it fits inside (whole, centred both ways).
    `physicalScale` is the graphics context's physical pixels per logical pixel. An empty
    picture or area gives an empty placement. */
[[nodiscard]] Placement placePicture (int imageWidth, int imageHeight, juce::Rectangle<float> area,
                                      bool shouldCover, float physicalScale);

/** A copy of the image at the given size (each side at least 1 pixel), every output
    pixel the area-weighted mean of the source pixels it covers: rows first, then
    columns, summed in floating point and rounded once at the end. The result is ARGB
    (premultiplied, as the source's pixels are). A null image gives a null image. */
[[nodiscard]] juce::Image areaAverage (const juce::Image& source, int targetWidth, int targetHeight);
}
