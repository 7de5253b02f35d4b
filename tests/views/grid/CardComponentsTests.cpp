/*
 * Tests the product card, the studio card and the grid that holds them, without a window. setState
 * is given what is installed, whether work is under way and what the shop offers, and from that a
 * card decides its buttons' text, place and state. Clicks and mouse releases then come back out
 * through the card's callbacks, which the fixtures record as words in a list. The studio card also
 * keeps a separate opening state that outlasts setState, and the grid hands that state to cards it
 * makes later.
 */
#include "support/ComponentSearch.h"
#include "views/pictures/Pictures.h"
#include "views/grid/ProductGrid.h"
#include "views/grid/ProductCard.h"
#include "views/grid/StudioCard.h"

#include <gtest/gtest.h>

namespace
{
/** The card's child button with this component id. */
juce::TextButton& buttonOf (juce::Component& card, const juce::String& id)
{
    // Finds the button by component id and not by its text, because the text changes with the
    // card's state.
    auto* button = dynamic_cast<juce::TextButton*> (card.findChildWithID (id));
    jassert (button != nullptr);
    return *button;
}

/** A click as the user makes it: the button posts it, the message loop delivers it. */
void click (juce::TextButton& button)
{
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** A mouse release on a component, after a drag or not. */
juce::MouseEvent release (juce::Component& on, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position { 10.0f, 10.0f };
    // The same component is passed as the event's and the original one. A card uses it to tell a
    // release on itself from one on its button. The last argument says whether the mouse was
    // dragged.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &on, &on, now, position, now, 1, wasDragged);
}

// The version is the yardstick for the tests: an installed "2.0.0" is current and "1.0.0" can be
// updated.
Catalog::Product corvaleOne()
{
    Catalog::Product product;
    product.id = "corvale-one";
    product.name = "Corvale One";
    product.family = "Corvale";
    product.kind = Catalog::Kind::instrument;
    product.version = "2.0.0";
    product.bundle = "Corvale One.vst3";
    product.linuxPackage.url = "packages/corvale-one.zip";
    return product;
}

ProductStatus freeProduct()
{
    ProductStatus status;
    status.free = true;
    status.canBuy = true;
    return status;
}

// Not marked as free, so the price decides the label: 49.0 is shown as "BUY $49". A default
// ProductStatus, neither free nor for sale, gives "SOON".
ProductStatus forSale()
{
    ProductStatus status;
    status.canBuy = true;
    status.price = 49.0;
    return status;
}

class ProductCardTest : public ::testing::Test
{
protected:
    ProductCardTest()
    {
        // The exact button positions tested below hold for this size.
        card.setBounds (0, 0, 300, 288);
        // Each callback leaves one word in calls, so a test sees both which callback ran and how
        // often.
        card.onInstall = [this] { calls.add ("install"); };
        card.onRemove = [this] { calls.add ("remove"); };
        card.onOpen = [this] { calls.add ("open"); };
        card.onBuy = [this] { calls.add ("buy"); };
        card.onExplain = [this] { calls.add ("explain"); };
    }

    juce::TextButton& action() { return buttonOf (card, "action"); }
    juce::TextButton& remove() { return buttonOf (card, "remove"); }

    // Declared before the card, which is given it on construction. Members are built in this order
    // and destroyed in reverse, so the pictures outlive the card.
    Pictures pictures;
    ProductCard card { corvaleOne(), nullptr, pictures, {} };
    juce::StringArray calls;
};
}

TEST_F (ProductCardTest, SetStateShowsTheRightButtons)
{
    struct Case
    {
        const char* what;
        InstalledProduct installed;
        bool busy;
        // Negative while nothing is running; the busy rows use a value from 0 up.
        double progress;
        ProductStatus status;
        const char* label;
        // Toggled means lit. A button can be enabled without being lit, as in the "SOON" row,
        // where a click still explains.
        bool actionShown, actionEnabled, actionToggled, removeShown;
    };

    // clang-format off
    for (const auto& c : {
             Case { "not installed, free", {}, false, -1.0, freeProduct(), "INSTALL", true, true, true, false },
             Case { "installed and current", { true, false, "2.0.0" }, false, -1.0, freeProduct(), "INSTALLED", false, false, false, true },
             Case { "installed, older", { true, false, "1.0.0" }, false, -1.0, freeProduct(), "UPDATE", true, true, true, true },
             Case { "busy keeps the button, hides remove", { true, false, "2.0.0" }, true, 0.4, freeProduct(), "WORKING...", true, false, false, false },
             Case { "busy installing", {}, true, 0.0, freeProduct(), "WORKING...", true, false, false, false },
             Case { "for sale", {}, false, -1.0, forSale(), "BUY $49", true, true, true, false },
             Case { "soon: clickable, never lit", {}, false, -1.0, ProductStatus(), "SOON", true, true, false, false } })
    // clang-format on
    {
        // One card goes through all the rows, so each call must also undo what the previous state
        // left on the buttons.
        card.setState (c.installed, c.busy, c.progress, c.status);
        EXPECT_EQ (action().getButtonText(), juce::String (c.label)) << c.what;
        EXPECT_EQ (action().isVisible(), c.actionShown) << c.what;
        // Checked for hidden buttons too: a current product has a hidden, disabled button that
        // still reads "INSTALLED".
        EXPECT_EQ (action().isEnabled(), c.actionEnabled) << c.what;
        EXPECT_EQ (action().getToggleState(), c.actionToggled) << c.what;
        EXPECT_EQ (remove().isVisible(), c.removeShown) << c.what;
    }

    EXPECT_EQ (remove().getTooltip(), "Remove Corvale One from this computer");
}

TEST_F (ProductCardTest, RemoveButtonTakesTheActionButtonsPlaceWhenThatIsHidden)
{
    // From the right edge of the 300 wide card: 300 - 14 - 108 = 178, then 178 - 6 - 78 = 94. With
    // the action button hidden, remove moves to 300 - 14 - 78 = 208.
    card.setState ({ true, false, "1.0.0" }, false, -1.0, freeProduct());
    EXPECT_EQ (action().getBounds(), juce::Rectangle<int> (178, 250, 108, 26));
    EXPECT_EQ (remove().getBounds(), juce::Rectangle<int> (94, 250, 78, 26));

    card.setState ({ true, false, "2.0.0" }, false, -1.0, freeProduct());
    EXPECT_EQ (remove().getBounds(), juce::Rectangle<int> (208, 250, 78, 26));
}

TEST_F (ProductCardTest, EachClickCallsItsOwnCallback)
{
    struct Case
    {
        const char* what;
        ProductStatus status;
        InstalledProduct installed;
        const char* expected;
    };
    // An update goes through the same callback as a first install; the card doesn't tell them
    // apart for its owner.
    for (const auto& c : { Case { "install", freeProduct(), {}, "install" },
                           Case { "update", freeProduct(), { true, false, "1.0.0" }, "install" },
                           Case { "buy", forSale(), {}, "buy" },
                           Case { "explain", ProductStatus(), {}, "explain" } })
    {
        // Emptied for each row, because the comparison below is with the whole list.
        calls.clear();
        card.setState (c.installed, false, -1.0, c.status);
        click (action());
        EXPECT_EQ (calls, juce::StringArray (c.expected)) << c.what;
    }

    calls.clear();
    card.setState ({ true, false, "2.0.0" }, false, -1.0, freeProduct());
    click (remove());
    EXPECT_EQ (calls, juce::StringArray ("remove"));

    // A busy card's button is there but does nothing.
    calls.clear();
    card.setState ({}, true, 0.5, freeProduct());
    // The click is still posted, so the message loop has to run to show that the disabled button
    // ignores it.
    click (action());
    EXPECT_TRUE (calls.isEmpty());
}

TEST_F (ProductCardTest, AReleaseThatIsNotADragOpensTheCard)
{
    // mouseUp is called directly, so the callback has already run when the list is compared.
    card.mouseUp (release (card, false));
    EXPECT_EQ (calls, juce::StringArray ("open"));

    calls.clear();
    card.mouseUp (release (card, true));
    EXPECT_TRUE (calls.isEmpty());

    // The card also hears its buttons' mouse events; a release on one is the button's.
    card.setState ({}, false, -1.0, freeProduct());
    card.mouseUp (release (action(), false));
    EXPECT_TRUE (calls.isEmpty());

    EXPECT_EQ (card.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

//==============================================================================
namespace
{
Catalog::Product elvarinStudio()
{
    Catalog::Product product;
    product.id = "studio";
    product.name = "Elvarin Studio";
    product.family = "Elvarin";
    product.tagline = "Write, record and mix in one place";
    product.kind = Catalog::Kind::daw;
    product.version = "1.9.0";
    product.appFolder = "Elvarin Studio";
    product.linuxExe = "elvarin-studio";
    product.linuxPackage.url = "packages/studio.zip";
    // The free edition gets no buy button in these tests. The ids of the other two are also the
    // component ids of their buttons and the text passed to onBuyEdition.
    product.editions = { { "studio-lite", "Elvarin Studio Lite", 0.0, {} },
                         { "studio-pro", "Elvarin Pro Studio", 149.0, {} },
                         { "studio-pro-ai", "Elvarin Pro Studio AI", 249.0, "launch price" } };
    return product;
}

// Carries no price: the studio card takes its prices from the editions.
ProductStatus shopOpen()
{
    ProductStatus status;
    status.canBuy = true;
    return status;
}

class StudioCardTest : public ::testing::Test
{
protected:
    StudioCardTest()
    {
        card.setBounds (0, 0, 1000, 248);
        card.onInstall = [this] { calls.add ("install"); };
        card.onOpenStudio = [this] { calls.add ("open studio"); };
        card.onOpen = [this] { calls.add ("open"); };
        // Adds the edition's id, so a test can tell which of the two buttons was clicked.
        card.onBuyEdition = [this] (const juce::String& id) { calls.add ("buy " + id); };
    }

    // Sets the whole state in one call. The defaults stand for an idle card, nothing owned and an
    // open shop, so a test names only what differs.
    void show (const InstalledProduct& installed, bool busy = false, const juce::StringArray& owned = {},
               ProductStatus status = shopOpen())
    {
        card.setState (installed, busy, busy ? 0.5 : -1.0, status, owned, {}, "Elvarin Studio Lite");
    }

    juce::TextButton& primary() { return buttonOf (card, "primary"); }
    juce::TextButton& pro() { return buttonOf (card, "studio-pro"); }
    juce::TextButton& proAi() { return buttonOf (card, "studio-pro-ai"); }

    Pictures pictures;
    StudioCard card { elvarinStudio(), nullptr, pictures, {} };
    juce::StringArray calls;
};
}

TEST_F (StudioCardTest, PrimaryButtonInstallsUpdatesOrOpens)
{
    struct Case
    {
        const char* what;
        InstalledProduct installed;
        bool busy;
        const char* label;
        bool enabled;
        // Null means that the click must call nothing.
        const char* click;
    };
    for (const auto& c : { Case { "not here", {}, false, "Install Studio", true, "install" },
                           Case { "older", { true, false, "1.2.0" }, false, "Update Studio", true, "install" },
                           Case { "current", { true, false, "1.9.0" }, false, "Open Studio", true, "open studio" },
                           Case { "current but busy", { true, false, "1.9.0" }, true, "WORKING...", false, nullptr } })
    {
        calls.clear();
        show (c.installed, c.busy);
        EXPECT_TRUE (primary().isVisible()) << c.what;
        EXPECT_EQ (primary().getButtonText(), juce::String (c.label)) << c.what;
        EXPECT_EQ (primary().isEnabled(), c.enabled) << c.what;
        // Lit exactly when it can be clicked, so one expected value serves for both checks.
        EXPECT_EQ (primary().getToggleState(), c.enabled) << c.what;
        click (primary());
        EXPECT_EQ (calls, c.click != nullptr ? juce::StringArray (c.click) : juce::StringArray()) << c.what;
    }

    EXPECT_EQ (card.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (StudioCardTest, OpeningDisablesTheButtonUntilTheStudioHasStarted)
{
    show ({ true, false, "1.9.0" });
    // Opening takes precedence over the "Open Studio" state set just before, and only setOpening
    // (false) ends it. The label then comes back without another setState.
    card.setOpening (true);
    EXPECT_EQ (primary().getButtonText(), "Opening Studio...");
    EXPECT_EQ (primary().getTooltip(), "Studio is starting");
    EXPECT_FALSE (primary().isEnabled());
    EXPECT_FALSE (primary().getToggleState());

    // A scan while it starts keeps the starting state.
    show ({ true, false, "1.9.0" });
    EXPECT_EQ (primary().getButtonText(), "Opening Studio...");

    card.setOpening (false);
    EXPECT_EQ (primary().getButtonText(), "Open Studio");
    EXPECT_EQ (primary().getTooltip(), "Start Elvarin Studio (Elvarin Studio Lite on this computer)");
    EXPECT_TRUE (primary().isEnabled());
    EXPECT_TRUE (primary().getToggleState());
}

TEST (ProductGrid, AStudioCardMadeWhileTheStudioStartsSaysSo)
{
    Pictures pictures;
    ProductGrid grid (pictures);
    const std::vector<Catalog::Product> products { corvaleOne(), elvarinStudio() };
    // The 1 is the studio's index in products, which is how the grid knows which product gets the
    // studio card.
    grid.setProducts (products, 1, {});
    grid.setStudioOpening (true);

    // A catalog loaded while the Studio starts makes the cards again.
    grid.setProducts (products, 1, {});
    // Searched only now, because the second setProducts has replaced the earlier cards and a
    // pointer to one of them would be stale. Finding exactly one shows that the old card is gone.
    const auto cards = findComponents<StudioCard> (grid);
    ASSERT_EQ (cards.size(), 1u);
    auto& card = *cards.front();
    // The new card never had setOpening called on it by this test. It can only know from the grid,
    // and this update must not overwrite it.
    grid.setStudioState ({ true, false, "1.9.0" }, false, -1.0, shopOpen(), {}, {}, "Elvarin Studio Lite");
    EXPECT_EQ (buttonOf (card, "primary").getButtonText(), "Opening Studio...");
    EXPECT_FALSE (buttonOf (card, "primary").isEnabled());

    grid.setStudioOpening (false);
    EXPECT_EQ (buttonOf (card, "primary").getButtonText(), "Open Studio");
}

TEST_F (StudioCardTest, EditionButtonsFollowTheOffers)
{
    show ({});
    EXPECT_TRUE (pro().isVisible());
    EXPECT_EQ (pro().getButtonText(), "Buy Pro $149");
    EXPECT_TRUE (proAi().isVisible());
    // The buttons use a shorter name than the edition's own, with the price in whole dollars.
    EXPECT_EQ (proAi().getButtonText(), "Buy Pro AI $249");
    EXPECT_TRUE (proAi().getToggleState());
    EXPECT_EQ (proAi().getBounds(), juce::Rectangle<int> (805, 193, 156, 34));

    // Each click is delivered before the next is made, so the list keeps their order.
    click (pro());
    click (proAi());
    EXPECT_EQ (calls, juce::StringArray ({ "buy studio-pro", "buy studio-pro-ai" }));

    // Owning Pro leaves only the Pro AI offer, which moves up next to the main button.
    show ({}, false, { "studio-pro" });
    EXPECT_FALSE (pro().isVisible());
    EXPECT_EQ (proAi().getButtonText(), "Get Pro AI $249");
    // The x moves left by 805 - 639 = 166, one button width of 156 and a gap of 10. The text
    // changes from "Buy" to "Get" because a paid edition is already owned.
    EXPECT_EQ (proAi().getBounds(), juce::Rectangle<int> (639, 193, 156, 34));

    // Busy: still offered, but not now.
    show ({}, true);
    EXPECT_TRUE (pro().isVisible());
    EXPECT_FALSE (pro().isEnabled());
    EXPECT_FALSE (pro().getToggleState());

    // Nothing to buy when the shop doesn't sell to this user, or everything is owned.
    show ({}, false, {}, ProductStatus());
    EXPECT_FALSE (pro().isVisible());
    EXPECT_FALSE (proAi().isVisible());
    show ({}, false, { "studio-pro-ai" });
    EXPECT_FALSE (proAi().isVisible());
}

TEST_F (StudioCardTest, ASoonStudioHasNoMainButton)
{
    Pictures otherPictures;
    auto product = elvarinStudio();
    product.access = "soon";
    StudioCard soonCard { product, nullptr, otherPictures, {} };
    soonCard.setBounds (0, 0, 1000, 248);
    // The shop is open and nothing is installed, the state that gives "Install Studio" on the
    // usual card. Only the product's access differs, so that is what hides the button.
    soonCard.setState ({}, false, -1.0, shopOpen(), {}, {}, "Elvarin Studio Lite");
    EXPECT_FALSE (buttonOf (soonCard, "primary").isVisible());
}

TEST_F (StudioCardTest, AReleaseThatIsNotADragOpensItsPage)
{
    show ({});
    // Three releases: a plain one, one after a drag, and one on the button. The list must hold a
    // single "open", from the first.
    card.mouseUp (release (card, false));
    card.mouseUp (release (card, true));
    card.mouseUp (release (primary(), false));
    EXPECT_EQ (calls, juce::StringArray ("open"));
}

TEST (StudioCardWithoutStudio, IgnoresStateAndDrawsNothing)
{
    Pictures pictures;
    // Without a product the card is still built and takes part in the layout, so its setters must
    // cope with having no studio.
    StudioCard card { std::nullopt, nullptr, pictures, {} };
    card.setBounds (0, 0, 1000, 248);
    card.setState ({ true, false, "1.9.0" }, false, -1.0, shopOpen(), {}, {}, "Elvarin Studio Lite");
    card.setOpening (true);
    EXPECT_FALSE (card.hasStudio());

    // Children may exist, but none may be visible, even after a state that would show "Open
    // Studio".
    for (auto* child : card.getChildren())
        EXPECT_FALSE (child->isVisible());

    const auto shot = card.createComponentSnapshot (card.getLocalBounds(), true, 1.0f);
    // The centre of the card. The snapshot starts out transparent, so alpha 0 means that nothing
    // was painted there, not even a background.
    EXPECT_EQ (shot.getPixelAt (500, 124).getAlpha(), 0);
}
