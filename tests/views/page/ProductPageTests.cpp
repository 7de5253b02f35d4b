/*
 * Checks what the product page says and how it behaves. The first tests call the `PageText`
 * functions directly with hand-made products and statuses and compare the words and flags they
 * return. The `ProductPageView` tests drive a real page: `open` shows a product and lays it out,
 * clicks and cursor checks go to the component found at a point, and the callbacks write a word
 * into `calls`, so that one string shows what was called and in which order. Positions are
 * compared with the page's own layout. The products come from `plugin` and `studio`, which build a
 * fresh value on each call that a test may alter freely.
 */
#include "support/ComponentSearch.h"
#include "views/page/GalleryThumbnail.h"
#include "views/page/PageText.h"
#include "views/page/ProductPage.h"

#include <gtest/gtest.h>

namespace
{
Catalog::Picture picture (int width, int height, const juce::String& caption)
{
    // The address is made from the caption: "one" gives "pictures/one.png".
    return { "pictures/" + caption + ".png", caption, width, height };
}

// A paid plugin with three pictures of different proportions, 16:9, 4:3 and square, so that
// selecting another one changes the height of the large picture.
Catalog::Product plugin()
{
    Catalog::Product product;
    product.id = "corvale-poly";
    product.name = "Corvale Poly";
    product.family = "Corvale";
    product.kind = Catalog::Kind::instrument;
    product.tagline = "Eight voices, one knob each";
    product.description = "A polyphonic synth.\n\nWith a second paragraph.";
    product.bundle = "Corvale Poly.vst3";
    product.version = "2.1.0";
    product.price = 49.0;
    product.facts = { { "Voices", "8" } };
    product.linuxPackage.url = "packages/corvale-poly.zip";
    // 3,452,928 bytes, or 3.29 when divided by 1024 twice, which the facts show as "3.3 MB".
    // Dividing by a million would give 3.5.
    product.linuxPackage.size = 3 * 1024 * 1024 + 300 * 1024;
    product.pictures = { picture (1280, 720, "one"), picture (1024, 768, "two"), picture (900, 900, "three") };
    return product;
}

// An app rather than a plugin, as it has an `appFolder`, and sold in editions: one free, one
// priced, one priced with a note. It has no pictures and no price of its own.
Catalog::Product studio()
{
    Catalog::Product product;
    product.id = "studio";
    product.name = "Elvarin Studio";
    product.family = "Elvarin";
    product.kind = Catalog::Kind::daw;
    product.appFolder = "Elvarin Studio";
    product.linuxExe = "elvarin-studio";
    product.version = "1.9.0";
    product.editions = { { "studio-lite", "Elvarin Studio Lite", 0.0, {} },
                         { "studio-pro", "Elvarin Pro Studio", 149.0, {} },
                         { "studio-pro-ai", "Elvarin Pro Studio AI", 249.0, "launch price" } };
    // 2,987,704 / 1,048,576 = 2.85, shown as "2.8 MB" in the editions test.
    product.linuxPackage.size = 2987704;
    return product;
}

// Passed to the page as the place the catalog came from. Nothing here creates the file, so the
// checks on geometry rest on the picture sizes written into the products.
const juce::String catalogSource = "/tmp/hub-page-test/catalog.json";

// Puts the rows into one string such as "Voices=8|Type=...", so a single comparison covers labels,
// values, order and the absence of extra rows.
std::string joined (const std::vector<PageText::Fact>& facts)
{
    juce::StringArray rows;
    for (const auto& [label, value] : facts)
        rows.add (label + "=" + value);
    return rows.joinIntoString ("|").toStdString();
}

// `position` is in the component's own coordinates, and the press is given the same position as
// the release. Whether the event counts as a drag is therefore told by `dragged` alone.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                             position, now, 1, dragged);
}

/** The button with this component id anywhere below `root`, as a script walking the tree finds it. */
juce::TextButton* child (juce::Component& root, const juce::String& id)
{
    for (auto* button : findComponents<juce::TextButton> (root))
        if (button->getComponentID() == id)
            return button;
    return nullptr;
}

/** The buttons without an id below `root`: the edition buttons. */
std::vector<juce::TextButton*> editionButtons (juce::Component& root)
{
    // Works by exclusion: the page's other text buttons carry ids such as "action", "remove" or
    // "earlier 1.9.0". A new text button without an id would be taken for an edition button.
    auto buttons = findComponents<juce::TextButton> (root);
    buttons.erase (std::remove_if (buttons.begin(), buttons.end(), [] (auto* button) { return button->getComponentID().isNotEmpty(); }),
                   buttons.end());
    return buttons;
}

/** Where a component sits on the page. */
juce::Rectangle<int> onPage (juce::Component& page, juce::Component& component)
{
    return page.getLocalArea (&component, component.getLocalBounds());
}

/** The top of the first "AT A GLANCE" row, on the page. */
float factsTop (const PageLayout::Page& layout)
{
    // Row areas are relative to the facts block, hence the sum. The layout must have at least one
    // row, as `front` has no meaning on an empty list.
    return (float) layout.facts.bounds.getY() + layout.facts.rows.front().area.getY();
}
}

//==============================================================================
TEST (ProductPageFacts, PluginRowsInOrder)
{
    ProductStatus status;
    status.price = 49.0;
    // The product's own facts come first, then the rows derived from its kind, version, price and
    // package. The type and download rows expect Linux, as only the Linux package has a size here.
    EXPECT_EQ (joined (PageText::factsFor (plugin(), status)),
               "Voices=8|Type=Instrument · VST3|Version=2.1.0|Price=$49|Download=3.3 MB");
}

TEST (ProductPageFacts, PriceRowFollowsFreeOwnedAndSoon)
{
    struct Case
    {
        const char* name;
        bool free, owned;
        const char* access;
        double price;
        const char* expected;
    };
    // Shows which state wins: free beats owned, owned beats the price, and "soon" beats a price
    // already set. A price of 0 alone does not mean free: without the free flag it reads "Not on
    // sale yet".
    const Case cases[] = {
        { "free", true, false, "", 0.0, "Free" },
        { "free and listed as owned", true, true, "", 49.0, "Free" },
        { "owned", false, true, "", 49.0, "Yours, on this account" },
        { "on sale", false, false, "", 49.99, "$49.99" },
        { "soon with a price", false, false, "soon", 49.0, "Not on sale yet" },
        { "no price", false, false, "", 0.0, "Not on sale yet" },
    };

    for (const auto& c : cases)
    {
        auto product = plugin();
        product.free = c.free;
        product.access = c.access;
        // The product keeps its own price of 49 in every case while the status price varies, so
        // the expected words show that the row follows the status.
        ProductStatus status;
        status.free = c.free;
        status.owned = c.owned;
        status.price = c.price;

        const auto facts = PageText::factsFor (product, status);
        // Looked up by label, so the case does not depend on where the row stands. The ASSERT
        // after it protects the dereference.
        const auto price = std::find_if (facts.begin(), facts.end(), [] (const auto& f) { return f.first == "Price"; });
        ASSERT_NE (price, facts.end()) << c.name;
        EXPECT_EQ (price->second.toStdString(), c.expected) << c.name;
    }
}

TEST (ProductPageFacts, EditionsGiveOneRowEachAndNoPrice)
{
    ProductStatus status;
    status.owned = true;  // would read "Yours, on this account" if a price row were made
    // An edition priced 0 reads "Free", and its note, where there is one, follows the price in
    // brackets.
    EXPECT_EQ (joined (PageText::factsFor (studio(), status)),
               "Type=DAW · Linux app|Version=1.9.0|Elvarin Studio Lite=Free|Elvarin Pro Studio=$149"
               "|Elvarin Pro Studio AI=$249 (launch price)|Download=2.8 MB");
}

TEST (ProductPageFacts, DownloadOnlyWithAPackageSizeForThisComputer)
{
    auto product = plugin();
    product.linuxPackage.size = 0;
    product.windowsPackage.size = 5000;  // another computer's package says nothing here
    auto facts = PageText::factsFor (product, {});
    // With a size of 0 the download row is left out, which makes the price row the last one.
    EXPECT_EQ (facts.back().first.toStdString(), "Price");

    product.linuxPackage.size = 900;
    facts = PageText::factsFor (product, {});
    EXPECT_EQ (facts.back().second.toStdString(), "900 bytes");
}

//==============================================================================
TEST (ProductPageText, StatusPillsAndMissingPictureWords)
{
    ProductStatus status;
    auto product = studio();
    product.isNew = true;
    // The first pill tells the price or ownership, and "NEW" is added after it. Owning the product
    // changes the first pill from "LITE IS FREE" to "OWNED".
    auto pills = PageText::statusPills (product, status);
    ASSERT_EQ (pills.size(), 2u);
    EXPECT_EQ (pills[0].text.toStdString(), "LITE IS FREE");
    EXPECT_EQ (pills[1].text.toStdString(), "NEW");

    status.owned = true;
    EXPECT_EQ (PageText::statusPills (product, status)[0].text.toStdString(), "OWNED");

    status = {};
    status.price = 49.0;
    pills = PageText::statusPills (plugin(), status);
    ASSERT_EQ (pills.size(), 1u);
    EXPECT_EQ (pills[0].text.toStdString(), "$49");

    // The first argument says whether the product has pictures, the second whether loading failed.
    // Without pictures the words say so; otherwise failure decides between "PICTURE UNAVAILABLE"
    // and "LOADING...".
    EXPECT_EQ (PageText::missingPictureText (false, false).toStdString(), "NO PICTURES YET");
    EXPECT_EQ (PageText::missingPictureText (true, true).toStdString(), "PICTURE UNAVAILABLE");
    EXPECT_EQ (PageText::missingPictureText (true, false).toStdString(), "LOADING...");
}

//==============================================================================
TEST (ProductPageButton, AnInstalledCurrentAppCanBeOpened)
{
    struct Case
    {
        const char* name;
        bool app, present;
        const char* version;
        bool busy;
        const char* label;
        bool canOpen;
    };
    // Opening needs all of these at once: an app, installed, in the current version and with no
    // job running. Each later row breaks one of them and gets the label for that state; an older
    // version offers the update instead of opening.
    const Case cases[] = {
        { "app, current", true, true, "1.9.0", false, "Open Elvarin Studio", true },
        { "app, older", true, true, "1.8.0", false, "UPDATE", false },
        { "app, being worked on", true, true, "1.9.0", true, "WORKING...", false },
        { "app, not here", true, false, "", false, "INSTALL", false },
        { "plugin, current", false, true, "1.9.0", false, "INSTALLED", false },
    };

    for (const auto& c : cases)
    {
        auto product = studio();
        // Without an `appFolder` the same product counts as a plugin, which has nothing to start.
        if (! c.app)
            product.appFolder = {};

        InstalledProduct installed { c.present, false, c.version };
        const auto button = PageText::actionButtonFor (product, installed, c.busy, {});
        EXPECT_EQ (button.state.label.toStdString(), c.label) << c.name;
        EXPECT_EQ (button.canOpen, c.canOpen) << c.name;

        if (c.canOpen)
        {
            EXPECT_EQ (button.state.tooltip.toStdString(), "Start Elvarin Studio");
            EXPECT_TRUE (button.state.enabled);
            EXPECT_EQ (button.state.kind, ButtonKind::open);
        }
    }
}

TEST (ProductPageEarlier, AButtonForEachVersionTheUserMayInstall)
{
    auto product = plugin();
    product.free = true;
    // The second version has an empty package, so there is nothing to download for it.
    product.earlier = { { "2.0.0", "2026-10-02", {}, {}, {}, { "packages/2.0.0.zip", "", 10 } },
                        { "1.9.0", "", {}, {}, {}, {} } };
    // The cases hold references into `product.earlier`, so that list must not change while they
    // are in use.
    const auto& withPackage = product.earlier[0];
    const ProductStatus free { false, true };

    struct Case
    {
        const char* what;
        const Catalog::EarlierVersion& version;
        InstalledProduct installed;
        bool busy;
        ProductStatus status;
        bool visible, enabled;
        const char* label;
    };
    // Visible means that there is a package and the user may install it; enabled also needs the
    // version not to be the installed one and no job to be running. An installed "2.0" counts as
    // "2.0.0", so versions are not compared as plain text.
    const Case cases[] {
        { "installed newest", withPackage, { true, false, "2.1.0" }, false, free, true, true, "Install 2.0.0" },
        { "not installed", withPackage, {}, false, free, true, true, "Install 2.0.0" },
        { "the version installed", withPackage, { true, false, "2.0" }, false, free, true, false, "Installed" },
        { "a job works on it", withPackage, { true, false, "2.1.0" }, true, free, true, false, "Install 2.0.0" },
        { "no package for this computer", product.earlier[1], { true, false, "2.1.0" }, false, free, false, false, "Install 1.9.0" },
        { "not the user's to install", withPackage, { true, false, "2.1.0" }, false, {}, false, false, "Install 2.0.0" },
    };
    for (const auto& c : cases)
    {
        // Changes a copy, as the versions in the cases refer to `product` itself.
        auto shown = product;
        shown.free = c.status.free;
        const auto button = PageText::earlierButtonFor (shown, c.version, c.installed, c.busy, c.status);
        EXPECT_EQ (button.visible, c.visible) << c.what;
        EXPECT_EQ (button.enabled, c.enabled) << c.what;
        EXPECT_EQ (button.label.toStdString(), c.label) << c.what;
    }
}

//==============================================================================
class ProductPageView : public ::testing::Test
{
protected:
    // Declared before `page`, which is built with a reference to it, so it is created first and
    // destroyed last.
    Pictures pictures;
    ProductPage page { pictures };
    // One entry for each callback, in the order they were made. `onInstallVersion` is not recorded
    // here; the test that needs it sets its own.
    juce::StringArray calls;

    void SetUp() override
    {
        page.setVisible (true);  // finding what lies under the pointer starts from a shown page
        page.onInstall = [this] { calls.add ("install"); };
        page.onRemove = [this] { calls.add ("remove"); };
        page.onBuy = [this] { calls.add ("buy"); };
        page.onExplain = [this] { calls.add ("explain"); };
        page.onOpenApp = [this] { calls.add ("open"); };
        page.onBuyEdition = [this] (const juce::String& id) { calls.add ("edition " + id); };
        page.onEnlarge = [this] (int index) { calls.add ("enlarge " + juce::String (index)); };
    }

    // Shows the product, then lays the page out 900 wide; the pixel numbers in the tests below
    // hold for that width. It may be called again on the same page, as it would be when the user
    // moves to another product.
    void open (const Catalog::Product& product, InstalledProduct installed = {}, bool busy = false,
               ProductStatus status = {}, std::vector<EditionOffer> offers = {})
    {
        page.show (product, catalogSource, installed, busy, -1.0, status, offers);
        page.layout (900);
    }

    /** What the pointer is over at a point of the page: the deepest component there that
        takes the mouse. */
    juce::Component& under (juce::Point<int> point)
    {
        // There is no component at points outside the page; the page itself then stands in, so a
        // click still has a receiver.
        auto* component = page.getComponentAt (point);
        return component != nullptr ? *component : page;
    }

    /** A release at a point of the page, delivered where the pointer is. */
    void click (juce::Point<int> point, bool dragged = false)
    {
        // Only the release is sent, without a press before it, so these tests rely on the pictures
        // acting on mouse up. The point is converted from page to target coordinates because a
        // handler expects its own.
        auto& target = under (point);
        target.mouseUp (mouseAt (target, target.getLocalPoint (&page, point).toFloat(), dragged));
    }

    juce::MouseCursor cursorAt (juce::Point<int> point) { return under (point).getMouseCursor(); }

    std::string callList() const { return calls.joinIntoString (",").toStdString(); }
};

TEST_F (ProductPageView, TakesTheWidthAndTheHeightItNeeds)
{
    page.setTopLeftPosition (0, -120);  // scrolled: the position stays
    open (plugin());
    // Layout sets width and height but leaves the position alone; moving the page to 0 here would
    // undo the user's scrolling.
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, -120, 900, page.getLayout().height));
    EXPECT_GT (page.getHeight(), page.getLayout().gallery.thumbnails.back().getBottom());

    page.layout (500);
    EXPECT_EQ (page.getWidth(), 500);
    EXPECT_EQ (page.getLayout().columns.rightWidth, 220);
}

TEST_F (ProductPageView, ClickingThumbnailsSelectsAndRelaysOut)
{
    open (plugin());
    // A copy of the layout before any click. Later lines compare against it and click where the
    // thumbnails were then, while `page.getLayout()` gives the current state.
    const auto layout = page.getLayout();
    const auto& thumbnails = layout.gallery.thumbnails;
    ASSERT_EQ (thumbnails.size(), 3u);
    // The large picture is about 523 wide here: 523 × 9 / 16 = 294 for the 1280 × 720 picture, and
    // 523 × 3 / 4 = 392 for the 1024 × 768 one selected below.
    EXPECT_EQ (layout.gallery.largePicture.getHeight(), 294);

    // The selected one, or a drag ending on another: nothing changes.
    click (thumbnails[0].getCentre());
    click (thumbnails[1].getCentre(), true);
    EXPECT_EQ (page.getSelectedPicture(), 0);
    EXPECT_EQ (page.getLayout().gallery.largePicture, layout.gallery.largePicture);
    EXPECT_EQ (page.getHeight(), layout.height);

    // Another one: selected, and the large picture takes its 4:3 proportions, pushing the
    // thumbnails (the very components just clicked) down with it.
    auto& second = under (thumbnails[1].getCentre());
    click (thumbnails[1].getCentre());
    EXPECT_EQ (page.getSelectedPicture(), 1);
    EXPECT_EQ (page.getLayout().gallery.largePicture.getHeight(), 392);
    EXPECT_EQ (page.getLayout().gallery.thumbnails[0].getY(), 392 + 38);
    // `second` was found before the click. That it now sits at the new place shows that thumbnails
    // are moved and not built anew, which matters because the click is still being handled inside
    // one of them.
    EXPECT_EQ (onPage (page, second), page.getLayout().gallery.thumbnails[1]);
    EXPECT_GT (page.getHeight(), layout.height);

    auto* selected = dynamic_cast<GalleryThumbnail*> (&second);
    ASSERT_NE (selected, nullptr);
    EXPECT_TRUE (selected->isSelected());
    // The cast to a reference throws if something other than a thumbnail lies there, which fails
    // the test too.
    EXPECT_FALSE (dynamic_cast<GalleryThumbnail&> (under (page.getLayout().gallery.thumbnails[0].getCentre())).isSelected());

    // The large picture enlarges the selected one; a drag over it does not.
    click (page.getLayout().gallery.largePicture.getCentre(), true);
    click (page.getLayout().gallery.largePicture.getCentre());
    // One entry for two releases: the drag left none, and the click gave the index of the selected
    // picture.
    EXPECT_EQ (callList(), "enlarge 1");

    // Opening (again) starts from the first picture.
    open (plugin());
    // Showing a product resets the selection even when it is the same product as before.
    EXPECT_EQ (page.getSelectedPicture(), 0);
    EXPECT_EQ (page.getLayout().gallery.largePicture.getHeight(), 294);
}

TEST_F (ProductPageView, WithoutPicturesTheLargePictureDoesNothing)
{
    auto product = plugin();
    product.pictures.clear();
    open (product);

    // With no picture to take proportions from, the area has a height of its own, 324.
    EXPECT_EQ (page.getLayout().gallery.largePicture.getHeight(), 324);
    const auto centre = page.getLayout().gallery.largePicture.getCentre();
    EXPECT_EQ (cursorAt (centre), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    click (centre);
    EXPECT_TRUE (calls.isEmpty());
}

TEST_F (ProductPageView, OnePictureHasNoThumbnails)
{
    auto product = plugin();
    // Keeps only the first picture, so the index passed on is 0.
    product.pictures.resize (1);
    open (product);
    EXPECT_TRUE (page.getLayout().gallery.thumbnails.empty());

    click (page.getLayout().gallery.largePicture.getCentre());
    EXPECT_EQ (callList(), "enlarge 0");
}

TEST_F (ProductPageView, PointingHandOverPictures)
{
    open (plugin());
    const auto layout = page.getLayout();
    const auto pointingHand = juce::MouseCursor (juce::MouseCursor::PointingHandCursor);

    EXPECT_EQ (cursorAt (layout.gallery.thumbnails[2].getCentre()), pointingHand);
    EXPECT_EQ (cursorAt (layout.gallery.largePicture.getCentre()), pointingHand);
    EXPECT_NE (cursorAt ({ 700, 5 }), pointingHand);
    EXPECT_NE (cursorAt (layout.gallery.thumbnails[0].getTopRight().translated (4, 10)), pointingHand);  // the gap
}

TEST_F (ProductPageView, ActionButtonCallsWhatItsStateSays)
{
    // Fetched once, before any product is shown: the page keeps one action button and changes its
    // text and meaning with the state.
    auto* action = child (page, "action");
    ASSERT_NE (action, nullptr);

    ProductStatus forSale;
    forSale.price = 49.0;
    forSale.canBuy = true;
    open (plugin(), {}, false, forSale);
    EXPECT_EQ (action->getButtonText().toStdString(), "BUY $49");
    action->onClick();

    auto soon = plugin();
    soon.access = "soon";
    // The status still says that it can be bought; "soon" on the product wins, and the button
    // explains instead of buying.
    open (soon, {}, false, forSale);
    action->onClick();

    auto free = plugin();
    free.free = true;
    ProductStatus freeStatus;
    freeStatus.free = true;
    open (free, {}, false, freeStatus);
    action->onClick();

    open (studio(), { true, false, "1.9.0" }, false, {});
    EXPECT_EQ (action->getButtonText().toStdString(), "Open Elvarin Studio");
    EXPECT_TRUE (action->isVisible());
    EXPECT_TRUE (page.canOpenApp());
    // `onClick` is called directly and runs at once, so the words are in the list by the time it
    // is compared.
    action->onClick();

    EXPECT_EQ (callList(), "buy,explain,install,open");
}

TEST_F (ProductPageView, ButtonsSitInTheButtonsRow)
{
    // An older installed version, so that both buttons are in use: one to update, one to remove.
    open (plugin(), { true, false, "1.0.0" });
    const auto& layout = page.getLayout();
    // The row is computed again from the layout's columns and the height of the tagline, since the
    // buttons move down with a longer tagline. The last argument says whether there is a row of
    // editions.
    const auto row = PageLayout::productRows (layout.columns, layout.tagline.area.getHeight(), false).buttons;
    const auto expected = PageLayout::actionButtons (row);

    EXPECT_EQ (onPage (page, *child (page, "action")), expected.action);
    EXPECT_EQ (onPage (page, *child (page, "remove")), expected.remove);
}

TEST_F (ProductPageView, RemoveButtonOnlyForAProductHereAndIdle)
{
    auto* remove = child (page, "remove");
    auto* action = child (page, "action");
    ASSERT_NE (remove, nullptr);

    open (plugin(), { true, false, "2.1.0" });
    EXPECT_TRUE (remove->isVisible());
    EXPECT_FALSE (action->isVisible());  // "INSTALLED" is not shown as a button
    EXPECT_EQ (remove->getTooltip().toStdString(), "Remove Corvale Poly from this computer");
    remove->onClick();
    EXPECT_EQ (callList(), "remove");

    // Only the state changes, without a new `show` or `layout`. A running job takes the remove
    // button away, so the product cannot be removed while it is being worked on.
    page.setState ({ true, false, "2.1.0" }, true, 0.5, {});
    EXPECT_FALSE (remove->isVisible());
    EXPECT_TRUE (action->isVisible());  // busy shows "WORKING..." even over "INSTALLED"
    EXPECT_EQ (action->getButtonText().toStdString(), "WORKING...");
}

TEST_F (ProductPageView, EditionButtonsRebuildOnlyWhenTheOffersChange)
{
    const std::vector<EditionOffer> offers { { "studio-pro", "Buy Pro $149", "Pro" }, { "studio-pro-ai", "Buy Pro AI $249", "AI" } };
    open (studio(), {}, false, {}, offers);

    auto buttons = editionButtons (page);
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[1]->getButtonText().toStdString(), "Buy Pro AI $249");
    EXPECT_EQ (buttons[1]->getTooltip().toStdString(), "AI");
    // The first offer's button is the one toggled on.
    EXPECT_TRUE (buttons[0]->getToggleState());

    const auto& layout = page.getLayout();
    const auto row = PageLayout::productRows (layout.columns, layout.tagline.area.getHeight(), true).editions;
    EXPECT_EQ (onPage (page, *buttons[1]), PageLayout::editionButtons (row, 2)[1]);

    // Same ids and labels (the description alone differs): the very same buttons stay.
    auto sameLabels = offers;
    sameLabels[0].description = "changed";
    page.setOffers (sameLabels);
    // Compares pointers, not contents. Keeping the buttons matters when offers are set again while
    // the user is pressing one of them.
    EXPECT_EQ (editionButtons (page), buttons);

    buttons[1]->onClick();
    EXPECT_EQ (callList(), "edition studio-pro-ai");

    // Busy: still there, not clickable.
    page.setState ({}, true, 0.2, {});
    EXPECT_FALSE (editionButtons (page)[0]->isEnabled());

    // Only Pro AI left: one button, and without offers the editions row goes away.
    page.setOffers ({ { "studio-pro-ai", "Get Pro AI $249", "AI" } });
    // Asked for again because the changed offers rebuild the buttons; the pointers in `buttons`
    // must not be used from here on.
    ASSERT_EQ (editionButtons (page).size(), 1u);
    // The new button is disabled as well: the job reported by the last `setState` still runs, and
    // a rebuild has to respect it.
    EXPECT_FALSE (editionButtons (page)[0]->isEnabled());

    const auto factsWithEditions = factsTop (page.getLayout());
    page.setOffers ({});
    EXPECT_TRUE (editionButtons (page).empty());
    EXPECT_TRUE (page.getLayout().actions.editions.empty());
    // Dropping the editions row moves everything below it up by 50, which also shows that
    // `setOffers` lays the page out again by itself.
    EXPECT_FLOAT_EQ (factsTop (page.getLayout()), factsWithEditions - 50.0f);
}

TEST_F (ProductPageView, ClearedPageShowsNothingAndIgnoresClicks)
{
    open (plugin(), { true, false, "2.1.0" });
    EXPECT_TRUE (page.hasProduct());
    // Taken before the page is cleared, so the click goes where a picture used to be.
    const auto picture = page.getLayout().gallery.largePicture.getCentre();

    page.clear();
    EXPECT_FALSE (page.hasProduct());
    // Both buttons are still found by id: clearing hides them and does not delete them.
    EXPECT_FALSE (child (page, "remove")->isVisible());
    EXPECT_FALSE (child (page, "action")->isVisible());
    click (picture);
    click ({ 100, 100 });
    EXPECT_TRUE (calls.isEmpty());
}

TEST_F (ProductPageView, AnEarlierVersionsButtonNamesItsVersion)
{
    juce::StringArray versions;
    page.onInstallVersion = [&] (const juce::String& version) { versions.add (version); };
    auto product = plugin();
    product.free = true;
    product.earlier = { { "2.0.0", "2026-10-02", { "Quieter" }, {}, {}, { "packages/2.0.0.zip", "", 10 } },
                        { "1.9.0", "2026-07-15", {}, {}, {}, { "packages/1.9.0.zip", "", 10 } } };
    open (product, { true, false, "2.1.0" }, false, ProductStatus { false, true });

    // The id is "earlier " followed by the version, which tells the buttons of several versions
    // apart.
    auto* older = child (page, "earlier 1.9.0");
    ASSERT_NE (older, nullptr);
    EXPECT_TRUE (older->isVisible());
    EXPECT_EQ (older->getButtonText(), "Install 1.9.0");
    // The button's area is relative to the block of earlier versions, so the block's position is
    // added. Row 1 is 1.9.0, as the rows follow the order of the list.
    EXPECT_EQ (onPage (page, *older), page.getLayout().earlier.rows[1].button + page.getLayout().earlier.bounds.getPosition());
    older->triggerClick();
    // `triggerClick` only posts a message, unlike calling `onClick`; the loop has to run before
    // the callback can have been made.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (versions.joinIntoString (",").toStdString(), "1.9.0");

    // A paid product this user doesn't own offers none.
    page.setState ({ true, false, "2.1.0" }, false, 0.0, {});
    // The product on the page still has its free flag set; the new status alone hides the button.
    EXPECT_FALSE (child (page, "earlier 2.0.0")->isVisible());
}
