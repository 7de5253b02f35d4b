/*
 * Checks the plain text with which the hub describes itself: StateReport turns a HubState into
 * lines of "name: value", and ScreenListing lists the buttons and fields on screen and finds the
 * button a click command means. The report tests start from freshHub and change what they need.
 * The listing tests build buttons by hand and look at labels, grouping and the choice between
 * buttons of the same name. All of it works on plain values, so no window is opened.
 */
#include "commandport/ScreenListing.h"
#include "commandport/StateReport.h"

#include <gtest/gtest.h>

namespace
{
std::string str (const juce::String& text) { return text.toStdString(); }

// A guest with nothing installed and no work going on. The tests below replace products by index,
// so the order marlow, ostra, studio matters to them.
HubState freshHub()
{
    HubState state;
    state.studioEdition = "Elvarin Studio Lite";
    state.statusText = "3 products";
    state.shopAddress = "http://127.0.0.1:8080/shop-sim";
    state.isTestShop = true;
    state.catalogSource = "http://127.0.0.1:8080/hub/catalog.json";
    state.isCatalogVerified = true;
    state.pluginFolder = "/usr/local/lib/vst3";
    state.products = { { "marlow", "Marlow Keys", false, {} }, { "ostra", "Ostra", false, {} }, { "studio", "Elvarin Studio", false, {} } };
    return state;
}
}

// The whole report is compared as one text, which also fixes the order of the lines and that no
// line break follows the last one. Values that are absent still get their line, with words such as
// "none" or "unknown", so a line's position doesn't depend on the state.
TEST (StateReport, FreshHubReadsAsFourteenLinesThenTheAddedOnes)
{
    EXPECT_EQ (str (StateReport::format (freshHub(), {}, 1240, 880)),
               "view: the store (every product)\n"
               "account: a guest\n"
               "studio here: Elvarin Studio Lite\n"
               "credits: unknown\n"
               "purchase: none\n"
               "working: no\n"
               "status: 3 products\n"
               "notice: none\n"
               "dialog: none\n"
               "empty grid says: (cards shown)\n"
               "shop: http://127.0.0.1:8080/shop-sim (test shop)\n"
               "catalog: http://127.0.0.1:8080/hub/catalog.json (signed)\n"
               "installed: 0 of 3\n"
               "window: 1240 x 880\n"
               "page says: (no page open)\n"
               "install for: everyone on this computer (plugins go to /usr/local/lib/vst3)\n"
               "just me: none\n"
               "kept: none");
}

TEST (StateReport, BusyHubReportsEveryDetail)
{
    auto state = freshHub();
    state.pageProductId = "marlow";
    state.isProfileShown = true;  // a page in front wins over the profile
    state.accountEmail = "ann@example.com";
    state.isTesterAccount = true;
    state.studioEdition = "Elvarin Pro Studio AI";
    state.areCreditsKnown = true;
    // A half, to show that the balance is rounded to a whole number: 1499.5 is reported as 1500.
    state.creditBalance = 1499.5;
    state.creditPlan = "Pro";
    state.isPurchaseWaiting = true;
    state.purchaseProductName = "Ostra";
    state.checkoutAddress = "http://127.0.0.1:8080/checkout/7";
    state.isJobWorking = true;
    state.statusText = "Couldn't fetch Ostra";
    state.isStatusError = true;
    state.isNoticeVisible = true;
    state.noticeText = "Finish buying Ostra in your browser.";
    state.emptyGridMessage = "Nothing matches \"zz\"";
    state.isTestShop = false;
    state.shopError = "The shop didn't answer";
    state.isCatalogVerified = false;
    state.isDeveloperCatalog = true;
    state.catalogError = "The catalog is damaged";
    // The fifth value puts the product in the "just me" line as well as the "installed" one.
    state.products[0] = { "marlow", "Marlow Keys", true, "1.2.0", true };
    state.installsJustForMe = true;
    state.pageInstalledLine = "Installed 1.2.0";
    state.pluginFolder = "/home/ann/.vst3";
    state.products[2] = { "studio", "Elvarin Studio", true, "2.0" };
    // The sixth value puts ostra in the "kept" line. It still counts as installed, which makes 3
    // of 3. The studio has neither value set and appears in the "installed" line only.
    state.products[1] = { "ostra", "Ostra", true, "1.0", false, true };

    // Two texts for the dialog, to check that they are joined with a semicolon on one line.
    const auto lines = juce::StringArray::fromLines (StateReport::format (state, { "Remove Marlow Keys?", "Music software is running" }, 820, 560));
    // The count is checked first because a juce::StringArray gives an empty text for an index past
    // its end, and because a value containing a line break would shift the lines after it.
    ASSERT_EQ (lines.size(), 18);
    EXPECT_EQ (str (lines[0]), "view: the page of marlow");
    EXPECT_EQ (str (lines[1]), "account: ann@example.com (a test account)");
    EXPECT_EQ (str (lines[2]), "studio here: Elvarin Pro Studio AI");
    EXPECT_EQ (str (lines[3]), "credits: 1500 (plan Pro)");
    EXPECT_EQ (str (lines[4]), "purchase: waiting for Ostra (checkout: http://127.0.0.1:8080/checkout/7)");
    EXPECT_EQ (str (lines[5]), "working: installing or removing");
    EXPECT_EQ (str (lines[6]), "status: Couldn't fetch Ostra  [error]");
    EXPECT_EQ (str (lines[7]), "notice: Finish buying Ostra in your browser.");
    EXPECT_EQ (str (lines[8]), "dialog: Remove Marlow Keys?; Music software is running (shot shows it)");
    EXPECT_EQ (str (lines[9]), "empty grid says: Nothing matches \"zz\"");
    // The reason the shop wasn't reached stands where the fresh hub has "(test shop)", and the
    // address is still given.
    EXPECT_EQ (str (lines[10]), "shop: http://127.0.0.1:8080/shop-sim (not reached: The shop didn't answer)");
    // The origin and the error are reported side by side: a damaged catalog still says whose it
    // is.
    EXPECT_EQ (str (lines[11]), "catalog: http://127.0.0.1:8080/hub/catalog.json (developer's) ERROR: The catalog is damaged");
    EXPECT_EQ (str (lines[12]), "installed: 3 of 3: marlow 1.2.0, ostra 1.0, studio 2.0");
    EXPECT_EQ (str (lines[13]), "window: 820 x 560");
    EXPECT_EQ (str (lines[14]), "page says: Installed 1.2.0");
    EXPECT_EQ (str (lines[15]), "install for: just me (plugins go to /home/ann/.vst3)");
    EXPECT_EQ (str (lines[16]), "just me: marlow 1.2.0");
    EXPECT_EQ (str (lines[17]), "kept: ostra 1.0");

    // The page and the profile are still set, so this shows that an open picture comes before
    // both.
    state.isLightboxOpen = true;
    state.areCreditsKnown = false;
    state.creditsError = "Couldn't reach the VORN AUDIO shop. Check the internet connection";
    const auto again = juce::StringArray::fromLines (StateReport::format (state, {}, 820, 560));
    EXPECT_EQ (str (again[0]), "view: a picture full size");
    // While the balance isn't known, the error takes the place of "unknown"; the old balance and
    // plan, still in the state, aren't shown.
    EXPECT_EQ (str (again[3]), "credits: Couldn't reach the VORN AUDIO shop. Check the internet connection");

    // The error text from the step before is left in place, so this also checks that a known
    // balance wins over it.
    state.areCreditsKnown = true;
    state.creditPlan = {};
    EXPECT_EQ (str (juce::StringArray::fromLines (StateReport::format (state, {}, 820, 560))[3]), "credits: 1500") << "no plan, no plan part";
}

TEST (ScreenListing, LabelsUpperCaseTextButtonsAsSentences)
{
    struct Case
    {
        const char* text;
        bool isTextButton;
        const char* label;
    };
    // Only a text button without any lower-case letter is rewritten, keeping its first letter and
    // lowering the others. Digits and brackets don't stand in the way, so "UPDATE ALL (3)" becomes
    // "Update all (3)", while "Open the checkout" stays as it is. The same capitals on another
    // sort of button are left alone.
    for (const auto& c : { Case { "INSTALL ALL", true, "Install all" }, Case { "INSTALL ALL", false, "INSTALL ALL" },
                           Case { "Open the checkout", true, "Open the checkout" }, Case { "OK", true, "Ok" },
                           Case { "UPDATE ALL (3)", true, "Update all (3)" }, Case { "+", true, "+" }, Case { "", true, "" } })
        EXPECT_EQ (str (ScreenListing::labelFor (c.text, c.isTextButton)), c.label) << c.text;
}

TEST (ScreenListing, ListsContextsInTextOrderThenFields)
{
    // Each button gives its text, label, context, the reason it is disabled, and whether it is
    // enabled and in sight. The toolbar comes first here but last in the listing, since contexts
    // are sorted by text while buttons within one keep their order. A button out of sight is
    // listed like the others. Fields follow in the order given. A password that has been typed
    // shows as "(hidden)" and an empty one as empty, so a reader can tell whether it is filled in.
    const std::vector<ScreenListing::Button> buttons {
        { "REFRESH", "Refresh", "toolbar", {}, true, true },
        { "INSTALL", "Install", "marlow", {}, true, true },
        { "Sign in", "Sign in", "header", {}, true, true },
        { "UPDATE ALL", "Update all", "toolbar", "Nothing to update", false, true },
        { "INSTALL", "Install", "marlow", {}, true, false },
    };
    // clang-format off
    const std::vector<ScreenListing::Field> fields { { "search", "keys", false }, { "password", "secret", true }, { "tester code", "", false },
                                                     { "password", "", true } };
    // clang-format on

    EXPECT_EQ (str (ScreenListing::format (buttons, fields)),
               "header: [Sign in]\n"
               "marlow: [Install]  [Install]\n"
               "toolbar: [Refresh]  [Update all] (disabled)\n"
               "field search: \"keys\"\n"
               "field password: \"(hidden)\"\n"
               "field tester code: \"\"\n"
               "field password: \"\"");
    EXPECT_EQ (ScreenListing::format ({}, {}), "");
}

TEST (ScreenListing, ChoosesTheButtonAClickMeans)
{
    // Three buttons share the label "Install", and the first of them is out of sight, so taking
    // simply the first match would give index 1 where 2 is expected.
    const std::vector<ScreenListing::Button> buttons {
        { "INSTALL ALL", "Install all", "toolbar", {}, true, true },
        { "INSTALL", "Install", "ostra", {}, true, false },  // scrolled out of sight
        { "INSTALL", "Install", "marlow", {}, true, true },
        { "INSTALL", "Install", "lumen", {}, true, true },
        { "UPDATE ALL", "Update all", "toolbar", "Everything is current", false, true },
        { "BUY", "Buy", "page", {}, false, true },
    };

    struct Case
    {
        const char* rest;
        int index;
        const char* error;
    };
    // Words and contexts match in any case, with or without quotes. An error for a missing button
    // repeats the words as typed and names each label in the context once, so the three "Install"
    // buttons appear as one and a context without buttons leaves the list empty. An error for a
    // disabled button uses its own label and adds the reason in brackets only if there is one.
    const Case cases[] = {
        { "Install all", 0, "" },
        { "INSTALL ALL @ toolbar", 0, "" },
        { "\"install all\" @ \"TOOLBAR\"", 0, "" },
        { "install", 2, "" },          // the first in sight wins over one scrolled away
        { "install @ ostra", 1, "" },  // alone in its context, it is taken even out of sight
        { "INSTALL ALL @ header", -1, "error: no button \"INSTALL ALL\" @ header. Shown: " },
        { "Remove", -1, "error: no button \"Remove\". Shown: Install all, Install, Update all, Buy" },
        { "update all", -1, "error: \"Update all\" is disabled (Everything is current)" },
        { "buy @ page", -1, "error: \"Buy\" is disabled" },
        { "a @ b @ marlow", -1, "error: no button \"a @ b\" @ marlow. Shown: Install" },
    };
    for (const auto& c : cases)
    {
        // The split is at the last @, so "a @ b @ marlow" looks for "a @ b" in marlow and words
        // may contain the sign themselves. Without an @ the button is searched for in all
        // contexts.
        const auto [words, context] = ScreenListing::splitClickTarget (c.rest);
        const auto choice = ScreenListing::choose (buttons, words, context);
        EXPECT_EQ (choice.index, c.index) << c.rest;
        EXPECT_EQ (str (choice.error), c.error) << c.rest;
    }

    // The reply names the label "Install" and not the button's own text "INSTALL", and adds the
    // context, which tells buttons of the same name apart.
    EXPECT_EQ (ScreenListing::clickedReply (buttons[2]), "clicked \"Install\" @ marlow");
}
