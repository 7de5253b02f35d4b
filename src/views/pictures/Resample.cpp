/*
 * Turns a picture's size, an area and a display scale into a pixel size and position, and
 * separately produces the pixels for a given size. The averaging runs as two one-dimensional
 * passes with a float buffer between them, each driven by a weight table worked out beforehand for
 * its axis. Nothing is kept between calls, so the two public functions can be called in any order.
 */
#include "views/pictures/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int channels = 4;

/** For every output index, the source indices it covers and how much each counts.
    Worked out once per axis, so the passes only multiply and add. */
struct Taps
{
    // Output i owns count[i] consecutive entries of `weights` from start[i]; the entry at offset k
    // belongs to source index firstSource[i] + k.
    std::vector<int> firstSource;  // per output index
    std::vector<int> start;        // per output index: where its weights begin in `weights`
    std::vector<int> count;        // per output index
    std::vector<float> weights;
};

// Both lengths must be positive. Shrinking 5 to 2 gives a step of 2.5: output 0 spans 0 to 2.5 and
// takes sources 0, 1, 2 with weights 0.4, 0.4, 0.2, while output 1 takes sources 2, 3, 4 with 0.2,
// 0.4, 0.4. Dividing by the step makes the weights of an output add up to 1, so brightness is
// kept.
Taps tapsFor (int sourceLength, int targetLength)
{
    Taps taps;
    taps.firstSource.reserve ((size_t) targetLength);
    taps.start.reserve ((size_t) targetLength);
    taps.count.reserve ((size_t) targetLength);

    const double step = (double) sourceLength / (double) targetLength;

    for (int i = 0; i < targetLength; ++i)
    {
        const double from = i * step;
        const double to = (i + 1) * step;
        const int first = (int) std::floor (from);
        // The last span can land a hair above sourceLength in floating point; without the limit
        // its ceiling would point one pixel past the end.
        const int end = std::min ((int) std::ceil (to), sourceLength);

        taps.firstSource.push_back (first);
        taps.start.push_back ((int) taps.weights.size());
        taps.count.push_back (std::max (0, end - first));

        for (int j = first; j < end; ++j)
            taps.weights.push_back ((float) ((std::min ((double) j + 1.0, to) - std::max ((double) j, from)) / step));
    }

    return taps;
}

// Rounds to nearest, since plain truncation would turn a sum of 254.9999 into 254 and darken flat
// areas.
juce::uint8 toByte (float value)
{
    return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (value));
}
}

namespace Resample
{
Placement placePicture (int imageWidth, int imageHeight, juce::Rectangle<float> area, bool shouldCover, float physicalScale)
{
    if (imageWidth <= 0 || imageHeight <= 0 || area.isEmpty() || physicalScale <= 0.0f)
        return {};

    const double horizontal = (double) area.getWidth() / imageWidth;
    const double vertical = (double) area.getHeight() / imageHeight;
    // A 400 by 300 picture in a 100 by 100 area has ratios 0.25 and 0.333: covering takes 0.333
    // (133.3 by 100), fitting takes 0.25 (100 by 75).
    const double scale = shouldCover ? std::max (horizontal, vertical) : std::min (horizontal, vertical);
    const double scaledWidth = imageWidth * scale;
    const double scaledHeight = imageHeight * scale;

    Placement placement;
    placement.targetWidth = (int) std::lround (scaledWidth * physicalScale);
    placement.targetHeight = (int) std::lround (scaledHeight * physicalScale);

    const double physicalX = (area.getX() + area.getWidth() / 2.0 - scaledWidth / 2.0) * physicalScale;
    const double physicalY = shouldCover ? area.getY() * (double) physicalScale
                                         : (area.getY() + area.getHeight() / 2.0 - scaledHeight / 2.0) * physicalScale;

    // The size comes from the rounded pixel counts, not from scaledWidth and scaledHeight, so one
    // pixel of the copy spans one physical pixel: 267 pixels at scale 2 become 133.5 logical
    // units.
    placement.drawArea = { (float) (physicalX / physicalScale), (float) (physicalY / physicalScale),
                           (float) (placement.targetWidth / (double) physicalScale),
                           (float) (placement.targetHeight / (double) physicalScale) };
    return placement;
}

juce::Image areaAverage (const juce::Image& source, int targetWidth, int targetHeight)
{
    if (source.isNull())
        return {};

    // The loops below read four bytes per pixel, so other formats must be converted first.
    const auto argb = source.convertedToFormat (juce::Image::ARGB);
    const int sourceWidth = argb.getWidth();
    const int sourceHeight = argb.getHeight();
    // placePicture can round a very thin picture to 0 pixels, which tapsFor would divide by.
    targetWidth = std::max (1, targetWidth);
    targetHeight = std::max (1, targetHeight);

    const auto across = tapsFor (sourceWidth, targetWidth);
    const auto down = tapsFor (sourceHeight, targetHeight);

    // Rows first: every source row shrinks to the target width, kept in floating point.
    const size_t rowFloats = (size_t) targetWidth * channels;
    std::vector<float> narrowed (rowFloats * (size_t) sourceHeight);
    {
        const juce::Image::BitmapData pixels (argb, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < sourceHeight; ++y)
        {
            const auto* line = pixels.getLinePointer (y);
            auto* out = narrowed.data() + rowFloats * (size_t) y;

            for (int x = 0; x < targetWidth; ++x)
            {
                float sums[channels] = {};
                const auto* weight = across.weights.data() + across.start[(size_t) x];
                const auto* pixel = line + (size_t) across.firstSource[(size_t) x] * (size_t) pixels.pixelStride;

                for (int tap = 0; tap < across.count[(size_t) x]; ++tap, pixel += pixels.pixelStride)
                    for (int channel = 0; channel < channels; ++channel)
                        sums[channel] += weight[tap] * (float) pixel[channel];

                std::copy (sums, sums + channels, out + (size_t) x * channels);
            }
        }
    }

    // Then columns: every target row is a weighted sum of whole narrowed rows.
    juce::Image result (juce::Image::ARGB, targetWidth, targetHeight, false);
    // The image was created uncleared, which works because the loop below writes all four channels
    // of every pixel.
    const juce::Image::BitmapData target (result, juce::Image::BitmapData::writeOnly);
    std::vector<float> sums (rowFloats);

    for (int y = 0; y < targetHeight; ++y)
    {
        std::fill (sums.begin(), sums.end(), 0.0f);
        const auto* weight = down.weights.data() + down.start[(size_t) y];

        for (int tap = 0; tap < down.count[(size_t) y]; ++tap)
        {
            const float w = weight[tap];
            const auto* row = narrowed.data() + rowFloats * (size_t) (down.firstSource[(size_t) y] + tap);

            for (size_t i = 0; i < rowFloats; ++i)
                sums[i] += w * row[i];
        }

        auto* line = target.getLinePointer (y);

        for (int x = 0; x < targetWidth; ++x)
            for (int channel = 0; channel < channels; ++channel)
                line[(size_t) x * (size_t) target.pixelStride + (size_t) channel] = toByte (sums[(size_t) x * channels + (size_t) channel]);
    }

    return result;
}
}
