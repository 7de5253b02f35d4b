#include "views/look/Palette.h"
#include "views/pictures/PictureFill.h"
#include "views/pictures/Pictures.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
/** A plain white square as the mark: it stands out on the dark stand-in. */
std::unique_ptr<juce::Drawable> whiteMark()
{
    auto mark = std::make_unique<juce::DrawableRectangle>();
    mark->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    mark->setFill (juce::Colours::white);
    return mark;
}

class PictureFillTest : public ::testing::Test
{
protected:
    /** Draws into a fresh 200 × 120 image filling it all; `drewPicture` gets the answer. */
    juce::Image fill (const juce::String& address, float cornerSize, bool& drewPicture)
    {
        juce::Image image (juce::Image::ARGB, 200, 120, true);
        juce::Graphics g (image);
        drewPicture = PictureFill::draw (g, pictures, address, image.getBounds().toFloat(), cornerSize,
                                         { juce::Colours::red, mark.get(), 40.0f, 1.0f });
        return image;
    }

    TempFolder folder;
    Pictures pictures;
    const std::unique_ptr<juce::Drawable> mark = whiteMark();
};
}

TEST_F (PictureFillTest, WithoutThePictureDrawsTheTintAndTheMark)
{
    for (const auto cornerSize : { 0.0f, 12.0f })
    {
        bool drewPicture = true;
        const auto image = fill ({}, cornerSize, drewPicture);
        EXPECT_FALSE (drewPicture);

        // The tint at the top left fades to night ink at the bottom right.
        EXPECT_GT (image.getPixelAt (8, 8).getRed(), 200) << cornerSize;
        EXPECT_LT (image.getPixelAt (195, 115).getRed(), Palette::nightInk.getRed() + 12) << cornerSize;

        // The mark, 40 across, in the middle.
        EXPECT_EQ (image.getPixelAt (100, 60), juce::Colours::white) << cornerSize;
        EXPECT_EQ (image.getPixelAt (119, 79), juce::Colours::white) << cornerSize;
        EXPECT_NE (image.getPixelAt (122, 60), juce::Colours::white) << cornerSize;

        // Square corners are filled; rounded ones leave the very corner untouched.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), cornerSize > 0.0f ? 0 : 255) << cornerSize;
        EXPECT_EQ (image.getPixelAt (199, 119).getAlpha(), cornerSize > 0.0f ? 0 : 255) << cornerSize;
    }
}

TEST_F (PictureFillTest, TheArrivedPictureCoversTheAreaWithoutTheStandIn)
{
    juce::Image green (juce::Image::RGB, 40, 24, true);
    green.clear (green.getBounds(), juce::Colours::green);
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream (green, bytes);
    const auto file = folder / "green.png";
    file.replaceWithData (bytes.getData(), bytes.getDataSize());
    const auto address = file.getFullPathName();

    bool arrived = false;
    pictures.onPictureReady = [&arrived] { arrived = true; };
    pictures.get (address);
    for (int i = 0; i < 500 && ! arrived; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_TRUE (pictures.get (address).isValid());

    bool drewPicture = false;
    const auto image = fill (address, 0.0f, drewPicture);
    EXPECT_TRUE (drewPicture);
    EXPECT_EQ (image.getPixelAt (100, 60), juce::Colours::green);  // no mark over it
    EXPECT_EQ (image.getPixelAt (8, 8), juce::Colours::green);     // no tint under it
}
