// Downscaling a picture by area averaging, as the picture loader does the first time a
// picture is drawn at a new size: a 1200-pixel-wide 16:9 picture to 300 pixels (a card at
// scale 1), and the demo's 960-pixel card pictures to a 307-pixel grid card.
//
//   build-release/bench/hub_benchmarks --benchmark_filter=Pictures --benchmark_repetitions=10

#include "views/pictures/Resample.h"

#include <benchmark/benchmark.h>

namespace
{
/** A busy 16:9 picture: every pixel different, so nothing about it is cheap to average. */
juce::Image noisyPicture (int width)
{
    const int height = width * 9 / 16;
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Random random (42);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) 255));

    return image.convertedToFormat (juce::Image::ARGB);
}

void PicturesAreaAverage (benchmark::State& state)
{
    const int sourceWidth = (int) state.range (0);
    const int targetWidth = (int) state.range (1);
    const auto picture = noisyPicture (sourceWidth);
    const int targetHeight = juce::roundToInt ((double) picture.getHeight() * targetWidth / sourceWidth);

    for (auto _ : state)
    {
        auto copy = Resample::areaAverage (picture, targetWidth, targetHeight);
        benchmark::DoNotOptimize (copy);
    }

    state.SetLabel (std::to_string (sourceWidth) + " -> " + std::to_string (targetWidth) + " px wide");
}
}

BENCHMARK (PicturesAreaAverage)->Args ({ 1200, 300 })->Args ({ 960, 307 })->Unit (benchmark::kMillisecond);
