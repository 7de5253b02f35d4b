/*
 * Checks the two steps of drawing a picture smoothly at another size: `areaAverage` shrinks an
 * image by averaging the source pixels under each output pixel, and `placePicture` works out how
 * large the shrunk image must be and where it goes. The averaging tests use tiny grey images whose
 * means can be worked out by hand. The placement test runs once for each row of the table at the
 * end, which holds the inputs and the expected results side by side.
 */
#include "views/pictures/Resample.h"

#include <gtest/gtest.h>

namespace
{
/** A one-row or small image whose pixels are given as grey levels (alpha 255). */
juce::Image greyImage (int width, int height, std::initializer_list<int> levels)
{
    // The levels are read row by row, left to right, with no check on their number: the list must
    // hold width × height values.
    juce::Image image (juce::Image::ARGB, width, height, true);
    auto level = levels.begin();

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++level)
            image.setPixelAt (x, y, juce::Colour::greyLevel ((float) *level / 255.0f).withAlpha ((juce::uint8) 255));

    return image;
}

// Red stands for the grey level, as the three channels of a grey pixel are equal.
int redAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getRed();
}
}

TEST (PicturesResample, AveragesCoveredAreasWithFractionalWeights)
{
    // 3 -> 2: each output covers 1.5 source pixels, the middle one shared by both.
    const auto row = Resample::areaAverage (greyImage (3, 1, { 0, 100, 201 }), 2, 1);
    ASSERT_EQ (row.getWidth(), 2);
    ASSERT_EQ (row.getHeight(), 1);
    EXPECT_EQ (redAt (row, 0, 0), 33);   // (2 × 0 + 100) / 3 = 33.3
    EXPECT_EQ (redAt (row, 1, 0), 167);  // (100 + 2 × 201) / 3 = 167.3
    EXPECT_EQ (row.getPixelAt (1, 0).getAlpha(), 255);

    // 4 x 2 -> 2 x 1: plain 2 x 2 block means, the vertical pass included.
    const auto block = Resample::areaAverage (greyImage (4, 2, { 10, 20, 200, 255, 30, 41, 100, 0 }), 2, 1);
    EXPECT_EQ (redAt (block, 0, 0), 25);   // 101 / 4 = 25.25
    EXPECT_EQ (redAt (block, 1, 0), 139);  // 555 / 4 = 138.75, rounded up

    // 3 x 3 -> 1 x 1: everything counts the same, rounded once at the end.
    const auto single = Resample::areaAverage (greyImage (3, 3, { 255, 255, 255, 255, 0, 255, 255, 255, 254 }), 1, 1);
    EXPECT_EQ (redAt (single, 0, 0), 227);  // 2039 / 9 = 226.56
}

TEST (PicturesResample, KeepsTransparencyAndNeverGoesBelowOnePixel)
{
    // The image starts out transparent and only the left column is painted, so two of four pixels
    // are opaque: 255 / 2 = 127.5, hence 128 with a tolerance of 1.
    juce::Image half (juce::Image::ARGB, 2, 2, true);
    half.setPixelAt (0, 0, juce::Colours::white);
    half.setPixelAt (0, 1, juce::Colours::white);

    // Sizes below 1 are raised to 1 instead of giving an empty image.
    const auto shrunk = Resample::areaAverage (half, 0, -3);
    ASSERT_EQ (shrunk.getWidth(), 1);
    ASSERT_EQ (shrunk.getHeight(), 1);
    EXPECT_EQ (shrunk.getFormat(), juce::Image::ARGB);
    EXPECT_NEAR (shrunk.getPixelAt (0, 0).getAlpha(), 128, 1);

    // An opaque RGB source comes back ARGB, still opaque.
    juce::Image rgb (juce::Image::RGB, 8, 4, true);
    rgb.clear (rgb.getBounds(), juce::Colours::red);
    // Each output pixel covers 8 / 3 = 2.67 source pixels across. Pure red coming back unchanged
    // shows that the fractional weights add up to the whole, without darkening.
    const auto fromRgb = Resample::areaAverage (rgb, 3, 2);
    EXPECT_EQ (fromRgb.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (fromRgb.getPixelAt (2, 1), juce::Colours::red);

    // A null image gives a null image, whatever size is asked for.
    EXPECT_TRUE (Resample::areaAverage ({}, 10, 10).isNull());
}

// One row of the placement table: the picture size, the area, the mode and the display scale go
// in; the target size and the draw area are expected back.
struct PlacementCase
{
    const char* what;
    int imageWidth, imageHeight;
    juce::Rectangle<float> area;
    // True fills the area with the larger of the two ratios, false shows the whole picture with
    // the smaller. A 100 × 200 picture in a 200 × 100 area has the ratios 2 and 0.5: covering
    // gives 200 × 400, fitting gives 50 × 100.
    bool cover;
    float scale;
    // In physical pixels, the draw area times the scale: 300 × 150 at 1.5 gives 450 × 225.
    int targetWidth, targetHeight;
    // May reach beyond the area when covering. A 400 × 100 picture over a 100 × 100 area starts at
    // (100 - 400) / 2 = -150, while spare height hangs out at the bottom only.
    juce::Rectangle<float> drawArea;
};

class PicturesPlacement : public ::testing::TestWithParam<PlacementCase>
{};

TEST_P (PicturesPlacement, CoverKeepsTheTopEdgeAndFitCentres)
{
    const auto& c = GetParam();
    const auto placement = Resample::placePicture (c.imageWidth, c.imageHeight, c.area, c.cover, c.scale);
    EXPECT_EQ (placement.targetWidth, c.targetWidth) << c.what;
    EXPECT_EQ (placement.targetHeight, c.targetHeight) << c.what;
    EXPECT_NEAR (placement.drawArea.getX(), c.drawArea.getX(), 0.001) << c.what;
    EXPECT_NEAR (placement.drawArea.getY(), c.drawArea.getY(), 0.001) << c.what;
    EXPECT_NEAR (placement.drawArea.getWidth(), c.drawArea.getWidth(), 0.001) << c.what;
    EXPECT_NEAR (placement.drawArea.getHeight(), c.drawArea.getHeight(), 0.001) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Cases, PicturesPlacement, ::testing::Values (
    PlacementCase { "card picture exactly filling its area", 1200, 600, { 0.5f, 0.5f, 300, 150 }, true, 1.0f, 300, 150, { 0.5f, 0.5f, 300, 150 } },
    PlacementCase { "the same at scale 1.5 needs 450 physical pixels", 1200, 600, { 0, 0, 300, 150 }, true, 1.5f, 450, 225, { 0, 0, 300, 150 } },
    PlacementCase { "tall picture covering a wide card: top edge kept", 100, 200, { 10, 20, 200, 100 }, true, 1.0f, 200, 400, { 10, 20, 200, 400 } },
    PlacementCase { "wide picture covering a tall area: centred sideways", 400, 100, { 0, 0, 100, 100 }, true, 1.0f, 400, 100, { -150, 0, 400, 100 } },
    PlacementCase { "tall picture fitting a wide lightbox: centred", 100, 200, { 10, 20, 200, 100 }, false, 1.0f, 50, 100, { 85, 20, 50, 100 } },
    PlacementCase { "wide picture fitting: centred vertically", 400, 100, { 0, 0, 200, 200 }, false, 2.0f, 400, 100, { 0, 75, 200, 50 } },
    PlacementCase { "an empty area places nothing", 100, 100, { 0, 0, 0, 50 }, true, 1.0f, 0, 0, {} },
    PlacementCase { "an empty picture places nothing", 0, 100, { 0, 0, 50, 50 }, false, 1.0f, 0, 0, {} }));
// clang-format on
