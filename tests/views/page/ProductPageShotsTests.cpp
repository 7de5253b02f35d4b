/*
 * Loads a catalog from the test build folder, alters two of its products to force the cases
 * without usable pictures, and saves PNG snapshots of the product page and the lightbox. One
 * `Pictures` object serves the pages and the lightbox alike: a throwaway page asks for the
 * pictures, `waitForPictures` runs the message loop until they have arrived or failed, and only
 * then are the shots taken. The shot table and the list of catalog indices run in parallel, so a
 * position in one is the same position in the other. Without the catalog file the test is skipped.
 */
#include "app/HubLookAndFeel.h"
#include "catalog/CatalogLoader.h"
#include "catalog/References.h"
#include "support/ComponentSearch.h"
#include "views/page/GalleryPicture.h"
#include "views/page/GalleryThumbnail.h"
#include "views/page/Lightbox.h"
#include "views/page/ProductPage.h"

#include <gtest/gtest.h>

// Renders the product page and the lightbox for a few demo products into
// <build>/view-shots/, to be looked at next to the intended layout. The checks here only
// guard that something sensible was drawn; the pictures are for eyes.
namespace
{
const juce::File buildFolder { VORN_TEST_BUILD_FOLDER };

// One row of the shot table: a product and the state its page is shown in. The defaults describe
// an idle page with nothing installed, so a row only names what differs.
struct Shot
{
    const char* id;
    InstalledProduct installed;
    bool busy = false;
    // Stays at -1.0 where no job runs; the busy shot gives a fraction, 0.42.
    double progress = -1.0;
    bool developer = false;  // the demo catalog is one; false shows what a customer sees
};

// A linear search in which the first match wins; -1 means that the catalog has no such product.
int indexOf (const Catalog::Contents& contents, const juce::String& id)
{
    for (size_t i = 0; i < contents.products.size(); ++i)
        if (contents.products[i].id == id)
            return (int) i;
    return -1;
}

// Returns void because the ASSERT inside needs it. A failed ASSERT leaves only this function, so
// the test goes on to the next picture.
void writePng (juce::Component& component, const juce::String& name)
{
    // At scale 1.0 one unit of the component becomes one pixel, so a page laid out 1231 wide gives
    // a PNG 1231 pixels wide.
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto file = buildFolder.getChildFile ("view-shots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream on an existing file writes at its end, so the PNG of an earlier run has
    // to go first or its old bytes would stay in front.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Gives the picture loader a moment to bring the demo pictures in, so the shots show them
// where it can; the placeholders show otherwise.
void waitForPictures (Pictures& pictures, const Catalog::Contents& contents, const std::vector<int>& products)
{
    juce::StringArray addresses;
    for (auto index : products)
        for (const auto& picture : contents.products[(size_t) index].pictures)
            addresses.add (Catalog::resolveReference (contents.source, picture.url));

    const auto deadline = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        // A failed address counts as settled. Otherwise the pictures of penthal-room, which point
        // nowhere, would hold the loop until the deadline. Without addresses this is true at once.
        const auto allThere = std::all_of (addresses.begin(), addresses.end(), [&] (const juce::String& address) {
            return pictures.get (address).isValid() || pictures.hasFailed (address);
        });

        if (allThere)
            break;

        // Running the message loop instead of sleeping lets results that are delivered as messages
        // on this thread come in between two checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}
}

TEST (ProductPageShots, DemoProductsAtTwoWidthsAndTheLightbox)
{
    const auto catalogFile = buildFolder.getChildFile ("_hub/catalog.json");

    if (! catalogFile.existsAsFile())
        GTEST_SKIP() << "no demo catalog at " << catalogFile.getFullPathName();

    auto contents = Catalog::load (catalogFile.getFullPathName());
    ASSERT_TRUE (contents.error.isEmpty()) << contents.error;

    // Only the loaded copy is changed, never the catalog file. This must happen before the warm-up
    // page asks for pictures, so that the altered addresses are the ones requested and waited for.
    for (auto& product : contents.products)
    {
        if (product.id == "marlow-kits")
            product.pictures.clear();

        // Keeps only the file name after the last slash: "pictures/a.png" becomes
        // "pictures/not-there-a.png".
        if (product.id == "penthal-room")
            for (auto& picture : product.pictures)
                picture.url = "pictures/not-there-" + picture.url.fromLastOccurrenceOf ("/", false, false);
    }

    HubLookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    // The order matters further down: the hover shots and the first lightbox shot use row 0, the
    // second lightbox shot uses row 2.
    const Shot shots[] = {
        { "studio", { true, false, "1.9.0" } },
        { "marlow", {} },                                                  // free, four pictures
        { "corvale-wave", {} },                                            // soon, one picture
        { "penthal-plate", { true, false, "0.9.0" }, false, -1.0, true },  // an update waiting
        { "penthal-hall", {}, true, 0.42 },                                // being installed
        { "marlow-kits", {} },                                             // pictures taken away below
        { "penthal-room", {} },                                            // its pictures point nowhere
    };

    Pictures pictures;
    std::vector<int> indices;
    for (const auto& shot : shots)
        indices.push_back (indexOf (contents, shot.id));

    {
        ProductPage warmUp (pictures);  // requests every picture once
        for (auto index : indices)
            if (index >= 0)
                warmUp.show (contents.products[(size_t) index], contents.source, {}, false, -1.0, {}, {});
    }
    waitForPictures (pictures, contents, indices);

    for (size_t i = 0; i < std::size (shots); ++i)
    {
        const auto& shot = shots[i];
        const auto index = indices[i];
        ASSERT_GE (index, 0) << shot.id;
        const auto& product = contents.products[(size_t) index];

        const auto status = statusFor (product, shot.developer, nullptr, false, false);
        const auto offers = studioEditionOffers (product, status, {}, {});

        for (const auto width : { 1231, 800 })
        {
            // A new page for each width, so no selection or layout is carried over from the
            // previous shot.
            ProductPage page (pictures);
            page.show (product, contents.source, shot.installed, shot.busy, shot.progress, status, offers);
            // The page gets its size from `layout`, so it has to run after `show` and before the
            // size checks and the snapshot.
            page.layout (width);
            EXPECT_EQ (page.getWidth(), width);
            EXPECT_GT (page.getHeight(), 500) << shot.id;
            writePng (page, "page-" + juce::String (shot.id) + "-" + juce::String (width));
        }
    }

    {
        // The pointer over the large picture and then over a thumbnail.
        ProductPage page (pictures);
        page.show (contents.products[(size_t) indices[0]], contents.source, shots[0].installed, false, -1.0, {}, {});
        page.layout (1231);
        const auto now = juce::Time::getCurrentTime();
        // Builds an event at the centre of a component, in its own coordinates. The handlers are
        // called directly with it, so no real pointer has to move.
        const auto pointerEvent = [&] (juce::Component& component) {
            const juce::Point<float> centre (component.getWidth() * 0.5f, component.getHeight() * 0.5f);
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &component, &component, now, centre, now, 1, false);
        };
        const auto largePictures = findComponents<GalleryPicture> (page);
        const auto thumbnails = findComponents<GalleryThumbnail> (page);
        ASSERT_EQ (largePictures.size(), 1u);
        // The third thumbnail, index 2, is hovered below.
        ASSERT_GE (thumbnails.size(), 3u);

        largePictures[0]->mouseEnter (pointerEvent (*largePictures[0]));
        writePng (page, "page-studio-1231-enlarge");
        // Ends the hover on the large picture first, so that the next shot shows the thumbnail's
        // hover alone.
        largePictures[0]->mouseExit (pointerEvent (*largePictures[0]));
        thumbnails[2]->mouseEnter (pointerEvent (*thumbnails[2]));
        writePng (page, "page-studio-1231-thumbnail-hover");
    }

    Lightbox lightbox (pictures);
    lightbox.setBounds (0, 0, 1240, 880);
    // Picture indices start at 0, file names count from 1: index 1 is written as
    // "lightbox-studio-2".
    lightbox.show (contents.products[(size_t) indices[0]], contents.source, 1);
    writePng (lightbox, "lightbox-studio-2");
    lightbox.show (contents.products[(size_t) indices[2]], contents.source, 0);
    writePng (lightbox, "lightbox-corvale-wave");

    // `look` is a local object and JUCE keeps only a reference to the default look, so the default
    // is put back before `look` goes away.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
