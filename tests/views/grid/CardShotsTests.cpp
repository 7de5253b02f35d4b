/*
 * Draws real product and studio cards off screen and writes them as PNG sheets. The fixture loads
 * the demo catalog, or skips the test when there is none, and holds the look and the picture store
 * that the cards share. Each test sets its cards out on one sheet and takes a first snapshot only
 * to make them ask for their pictures. It then runs the message loop until these arrive, and takes
 * the snapshots that are saved and sampled.
 */
#include "app/HubLookAndFeel.h"
#include "catalog/CatalogLoader.h"
#include "catalog/References.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "views/look/Icons.h"
#include "views/look/Palette.h"
#include "views/pictures/Pictures.h"
#include "views/grid/ProductCard.h"
#include "views/grid/StudioCard.h"

#include <gtest/gtest.h>

// Renders both cards with the demo content, in the states a user meets, into
// <build>/view-shots/, to be looked at next to the intended layout. The checks only guard
// that pictures and placeholders were drawn at all; the sheets are for eyes.
namespace
{
// The build has to define this macro as a path; the catalog is read from below it and the shots
// are written below it.
const juce::File buildFolder { VORN_TEST_BUILD_FOLDER };

// Returns a pointer into contents.products, so it holds only while that list lives unchanged. An
// unknown id gives null, which the tests assert against before use.
const Catalog::Product* findProduct (const Catalog::Contents& contents, const juce::String& id)
{
    for (const auto& product : contents.products)
        if (product.id == id)
            return &product;
    return nullptr;
}

/** A status as the shop would give it when it sells to this user and owns nothing. */
ProductStatus statusOf (const Catalog::Product& product, bool owned = false)
{
    ProductStatus status;
    status.free = product.free;
    status.owned = owned;
    status.ownedOnAccount = owned;
    status.canBuy = true;
    // A product with editions carries its prices on them, so its own price is left at 0.
    status.price = product.editions.empty() ? product.price : 0.0;
    return status;
}

/** Waits (pumping the message loop) until every address has arrived or failed. */
void waitForPictures (Pictures& pictures, const juce::StringArray& addresses)
{
    // After 5000 ms it returns without reporting anything, so a picture that hangs leaves a
    // placeholder in the shot and does not block the run.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        const bool allThere = std::all_of (addresses.begin(), addresses.end(), [&] (const juce::String& address) {
            return pictures.get (address).isValid() || pictures.hasFailed (address);
        });

        if (allThere)
            return;

        // Runs the loop on this thread in turns of 50 ms. A plain sleep would hold back the
        // messages posted to it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}

// Calls the card's handler directly, with no pointer moving. Nothing sends the matching mouseExit,
// so the card keeps what it noted until the snapshots are taken.
void hover (juce::Component& card)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position { 20.0f, 20.0f };
    card.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                       juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &card, &card, now, position, now, 0, false));
}

/** The grid's background, so cards are seen as they sit in the window. */
class Sheet final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (Palette::canvas); }
};

/** Writes the component as <build>/view-shots/<name>.png; a scale of 2 shows the detail
    (and draws the pictures through their physical-size copies). */
juce::Image writeShot (juce::Component& component, const juce::String& name, float scale = 1.0f)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    const auto file = buildFolder.getChildFile ("view-shots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // juce::FileOutputStream appends to a file that exists, so without this a second run would add
    // its PNG behind the old one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    // An EXPECT, because the fatal ASSERT form returns without a value and cannot be used in a
    // function that returns an image.
    EXPECT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return image;
}

class CardShots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto catalogFile = buildFolder.getChildFile ("_hub/catalog.json");

        // A missing catalog skips the test, while one that exists but does not load fails it
        // below.
        if (! catalogFile.existsAsFile())
            GTEST_SKIP() << "no demo catalog at " << catalogFile.getFullPathName();

        contents = Catalog::load (catalogFile.getFullPathName());
        ASSERT_TRUE (contents.error.isEmpty()) << contents.error;
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }

    // The default look is held as a bare pointer to a member of this fixture, so it must be
    // cleared before the member is destroyed. This also runs after a skip, where clearing changes
    // nothing.
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    juce::String cardPicture (const Catalog::Product& product) const
    {
        // The card reference is resolved against the place the catalog was loaded from.
        return Catalog::resolveReference (contents.source, product.card);
    }

    HubLookAndFeel look;
    Catalog::Contents contents;
    Pictures pictures;
};
}

TEST_F (CardShots, ProductCardsInTheirStates)
{
    // The defaults describe an idle card with its picture, so a row in the table names only what
    // differs, up to the last field it needs.
    struct Shot
    {
        const char* id;
        InstalledProduct installed;
        bool busy = false;
        double progress = -1.0;
        bool withPicture = true;
        bool hovered = false;
        bool owned = false;
        bool isNew = false;
    };

    // Positions matter: the enlarged shots below pick cards 1 and 4 by index. A progress of 0.0
    // with busy set is an install at its start, unlike -1.
    const Shot shots[] = {
        { "corvale-one", {} },                                                       // free, not installed
        { "penthal-hall", { true, false, "2.4.1" }, false, -1.0, true, true },       // installed, hovered
        { "ostra-comp", { true, false, "1.2.0" } },                                  // update waiting
        { "marlow", {}, true, 0.42 },                                                // installing
        { "corvale-poly", {}, false, -1.0, false, false, false, true },              // for sale, no picture, new
        { "vey-chorus", { true, true, "1.0.0" }, false, -1.0, false, false, true },  // old name, owned
        { "marlow-perc", {} },                                                       // soon
        { "penthal-room", { true, false, "" }, true, 0.0, false },                   // busy at 0, no picture
    };

    // Declared before the cards, so the cards are destroyed first and take themselves off a sheet
    // that still exists.
    Sheet sheet;
    std::vector<std::unique_ptr<ProductCard>> cards;
    juce::StringArray addresses;
    // Half the width, rounded down to 153, plus 138 gives a height of 291.
    const int width = 307, height = 307 / 2 + 138, gap = 14;

    for (const auto& shot : shots)
    {
        const auto* found = findProduct (contents, shot.id);
        ASSERT_NE (found, nullptr) << shot.id;
        // A copy, so that marking it as new leaves the catalog's entry alone.
        auto product = *found;
        product.isNew = product.isNew || shot.isNew;

        const auto address = shot.withPicture ? cardPicture (product) : juce::String();
        auto card = std::make_unique<ProductCard> (product, iconFor (product.mark), pictures, address);
        // Read before the card is added, so it is the card's own index. Four go in a row: index 5
        // lands in column 1 of row 1, at x 14 + 321 = 335 and y 14 + 305 = 319.
        const int index = (int) cards.size();
        card->setBounds (gap + (index % 4) * (width + gap), gap + (index / 4) * (height + gap), width, height);
        card->setState (shot.installed, shot.busy, shot.progress, statusOf (product, shot.owned));

        if (shot.hovered)
            hover (*card);

        // Cards without a picture have no address, and there is nothing to wait for.
        if (address.isNotEmpty())
            addresses.add (address);

        // The sheet keeps only a pointer. Moving the unique_ptr into the vector afterwards does
        // not move the card itself.
        sheet.addAndMakeVisible (*card);
        cards.push_back (std::move (card));
    }

    sheet.setSize (gap + 4 * (width + gap), gap + 2 * (height + gap));

    // The first paint asks for the pictures; then they are given time to arrive.
    sheet.createComponentSnapshot (sheet.getLocalBounds());
    waitForPictures (pictures, addresses);

    const auto image = writeShot (sheet, "product-cards");
    writeShot (*cards[1], "product-card-hovered@2x", 2.0f);
    writeShot (*cards[4], "product-card-placeholder@2x", 2.0f);
    // The pixel compared with it lies at 167, 54, which is 40 pixels down the first card and well
    // inside its picture.
    const auto nightInk = Palette::nightInk;

    // A loaded picture is not the bare dark fill; a placeholder is dark with a tint.
    EXPECT_NE (image.getPixelAt (gap + width / 2, gap + 40), nightInk);
    EXPECT_FALSE (pictures.hasFailed (addresses[0]));
}

TEST_F (CardShots, StudioCardAtFourWidths)
{
    const auto* studio = findProduct (contents, "studio");
    ASSERT_NE (studio, nullptr);

    struct Shot
    {
        int width;
        InstalledProduct installed;
        bool busy = false;
        double progress = -1.0;
        juce::StringArray owned;
        bool withPicture = true;
        bool hovered = false;
    };

    // The widths sit around the layout's limits: 1128 is where the picture stops growing and 779
    // is one pixel too narrow to have any. The last row is wide enough for a picture but gets no
    // address.
    const Shot shots[] = {
        { 1128, {} },
        { 1000, { true, false, "1.9.0" }, false, -1.0, { "studio-pro" }, true, true },
        { 900, { true, false, "1.4.0" }, true, 0.6 },
        { 779, {}, false, -1.0, {}, false },
        { 1000, {}, false, -1.0, {}, false },
    };

    Sheet sheet;
    std::vector<std::unique_ptr<StudioCard>> cards;
    const int gap = 14, height = 248;
    // Cards are stacked in one column, 262 pixels apart. After the loop y already includes the
    // bottom margin, so it serves as the sheet's height.
    int y = gap;

    for (const auto& shot : shots)
    {
        const auto address = shot.withPicture ? cardPicture (*studio) : juce::String();
        auto card = std::make_unique<StudioCard> (*studio, iconFor (studio->mark), pictures, address);
        card->setBounds (gap, y, shot.width, height);
        auto status = statusOf (*studio);
        // Ownership follows the row's edition list, so the status and the list handed to setState
        // agree.
        status.owned = ! shot.owned.isEmpty();
        card->setState (shot.installed, shot.busy, shot.progress, status, shot.owned, {}, studioEditionLabel (shot.owned));

        if (shot.hovered)
            hover (*card);

        sheet.addAndMakeVisible (*card);
        cards.push_back (std::move (card));
        y += height + gap;
    }

    sheet.setSize (1128 + 2 * gap, y);
    sheet.createComponentSnapshot (sheet.getLocalBounds());
    // The cards show the same picture, so one address is enough.
    waitForPictures (pictures, { cardPicture (*studio) });

    const auto image = writeShot (sheet, "studio-cards");
    writeShot (*cards[1], "studio-card-installed@2x", 2.0f);
    // 200 pixels into the first card is inside its picture, which is 496 wide at this size.
    EXPECT_NE (image.getPixelAt (gap + 200, gap + 40), Palette::nightInk);
}
