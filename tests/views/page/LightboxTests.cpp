/*
 * Drives the picture viewer as a user would: it is opened for a product, stepped through its
 * pictures, clicked and drawn. The fixture puts a hidden lightbox in a plain window, and each test
 * opens it through show, because step and mouseUp act on the product shown last. Clicks are built
 * by hand and passed straight to mouseUp, without real mouse input. The last test reads pixels
 * from a snapshot to tell whether the arrows are drawn.
 */
#include "views/page/Lightbox.h"

#include <gtest/gtest.h>

namespace
{
// Makes one product per entry, with that many pictures, so a product's index in the catalog is
// also its index in pictureCounts.
Catalog::Contents catalogWithPictures (std::vector<int> pictureCounts)
{
    Catalog::Contents contents;
    contents.source = "/tmp/hub-lightbox-test/catalog.json";

    for (size_t i = 0; i < pictureCounts.size(); ++i)
    {
        Catalog::Product product;
        product.id = "product-" + juce::String ((int) i);
        product.name = "Product " + juce::String ((int) i);
        product.bundle = product.name + ".vst3";

        for (int p = 0; p < pictureCounts[i]; ++p)
            product.pictures.push_back ({ "pictures/" + juce::String (p) + ".png", "Picture " + juce::String (p), 1280, 720 });

        contents.products.push_back (product);
    }

    return contents;
}

// The press and release positions are the same even when dragged is true; the flag alone marks the
// event as a drag.
juce::MouseEvent clickAt (juce::Component& component, juce::Point<float> position, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                             position, now, 1, dragged);
}
}

class LightboxView : public ::testing::Test
{
protected:
    // Order matters: lightbox is constructed from pictures, and being declared last it is
    // destroyed first, while its parent window still exists.
    Pictures pictures;
    juce::Component window;
    Lightbox lightbox { pictures };
    // Product 0 has no pictures, product 1 has one and product 2 has three; the tests choose a
    // product by these counts.
    const Catalog::Contents contents = catalogWithPictures ({ 0, 1, 3 });

    void SetUp() override
    {
        window.setSize (1240, 880);
        // addChildComponent leaves the child invisible, so a visible lightbox in a test can only
        // come from show.
        window.addChildComponent (lightbox);
    }

    void show (int product, int picture)
    {
        lightbox.show (contents.products[(size_t) product], contents.source, picture);
    }

    // Arrow centres for the 1240 by 880 window set in SetUp: 38 in from either side, so 1240 - 38
    // = 1202. They must change along with that size.
    juce::Point<float> previousArrow() const { return { 38.0f, 426.0f }; }
    juce::Point<float> nextArrow() const { return { 1202.0f, 426.0f }; }
};

TEST_F (LightboxView, OpensOverTheWholeWindowOnlyForAProductWithPictures)
{
    show (0, 0);
    EXPECT_FALSE (lightbox.isVisible());

    show (2, 1);
    EXPECT_TRUE (lightbox.isVisible());
    EXPECT_EQ (lightbox.getBounds(), window.getLocalBounds());
    EXPECT_EQ (lightbox.getPictureIndex(), 1);
}

TEST_F (LightboxView, SteppingWrapsAtBothEnds)
{
    show (2, 0);

    // With three pictures, -1 from 0 gives 2 and +1 from 2 gives 0; two more steps end at 2.
    lightbox.step (-1);
    EXPECT_EQ (lightbox.getPictureIndex(), 2);
    lightbox.step (1);
    EXPECT_EQ (lightbox.getPictureIndex(), 0);
    lightbox.step (1);
    lightbox.step (1);
    EXPECT_EQ (lightbox.getPictureIndex(), 2);

    // With one picture, a step in either direction wraps back to 0.
    show (1, 0);
    lightbox.step (1);
    lightbox.step (-1);
    EXPECT_EQ (lightbox.getPictureIndex(), 0);
}

TEST_F (LightboxView, ArrowClicksStepAndOtherClicksClose)
{
    show (2, 0);

    // This point is about 35 from the arrow's centre, outside the drawn circle, and still counts
    // as a click on the arrow.
    lightbox.mouseUp (clickAt (lightbox, nextArrow().translated (25.0f, -25.0f)));
    EXPECT_EQ (lightbox.getPictureIndex(), 1);
    // Two clicks on the left arrow go from 1 to 0 and then wrap to 2.
    lightbox.mouseUp (clickAt (lightbox, previousArrow()));
    lightbox.mouseUp (clickAt (lightbox, previousArrow()));
    EXPECT_EQ (lightbox.getPictureIndex(), 2);
    EXPECT_TRUE (lightbox.isVisible());

    // A drag is not a click.
    lightbox.mouseUp (clickAt (lightbox, { 620.0f, 400.0f }, true));
    EXPECT_TRUE (lightbox.isVisible());

    // The same point as the drag above, so only the missing drag flag makes the lightbox close.
    lightbox.mouseUp (clickAt (lightbox, { 620.0f, 400.0f }));
    EXPECT_FALSE (lightbox.isVisible());
}

TEST_F (LightboxView, WithOnePictureAClickWhereAnArrowWouldBeKeepsItOpen)
{
    show (1, 0);

    lightbox.mouseUp (clickAt (lightbox, nextArrow()));
    lightbox.mouseUp (clickAt (lightbox, previousArrow()));
    EXPECT_TRUE (lightbox.isVisible());
    EXPECT_EQ (lightbox.getPictureIndex(), 0);

    // Only the places of the absent arrows are exempt; a click elsewhere still closes a single
    // picture.
    lightbox.mouseUp (clickAt (lightbox, { 5.0f, 5.0f }));
    EXPECT_FALSE (lightbox.isVisible());
}

TEST_F (LightboxView, DrawsArrowsOnlyForSeveralPictures)
{
    // The arrow circle is white at a low alpha over the near-black backdrop: its centre is
    // visibly lighter than the backdrop a little further out.
    const auto arrowAndBackdrop = [this] {
        // At scale 1 an image pixel equals a component coordinate, so the arrow's position can be
        // used directly below.
        const auto image = lightbox.createComponentSnapshot (lightbox.getLocalBounds(), true, 1.0f);
        return std::make_pair (image.getPixelAt (38 - 15, 426).getBrightness(),
                               image.getPixelAt (38 - 30, 426).getBrightness());
    };

    show (2, 0);
    const auto [arrow, backdrop] = arrowAndBackdrop();
    EXPECT_GT (arrow, backdrop + 0.02f);

    show (1, 0);
    const auto [noArrow, sameBackdrop] = arrowAndBackdrop();
    // Without a circle both sample points show plain backdrop, so their brightness must be equal,
    // not merely close.
    EXPECT_FLOAT_EQ (noArrow, sameBackdrop);
}
