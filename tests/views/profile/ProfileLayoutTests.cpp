/*
 * Checks the profile page's geometry, which ProfileLayout::compute derives from an Input of sizes,
 * counts and flags, without any component. The result is split into sections: each has whole-pixel
 * bounds on the page and parts placed relative to those bounds. Tests that compare positions
 * across sections therefore move the parts with onPage first. Most expected values are sums of the
 * gaps and heights, and the last test checks rules that hold for the sections whatever the numbers
 * are.
 */
#include "views/profile/ProfileLayout.h"

#include <gtest/gtest.h>

namespace
{
// Fixed text heights and button widths make the expected positions easy to work out by hand.
// Fields not set here keep their defaults, and tests change just what they are about.
ProfileLayout::Input signedOutPage (int width)
{
    ProfileLayout::Input input;
    input.width = width;
    input.introHeight = 60.0f;
    input.noteHeight = 30.0f;
    input.submitWidth = 120;
    input.modeLinkWidth = 180;
    input.signOutWidth = 120;
    return input;
}

/** A section's part where the page has it. */
template <typename Value>
juce::Rectangle<Value> onPage (juce::Rectangle<Value> part, juce::Rectangle<int> sectionBounds)
{
    // The corner is converted to the part's own number type, so float parts keep their fractions
    // and int parts stay whole.
    return part + juce::Point<Value> ((Value) sectionBounds.getX(), (Value) sectionBounds.getY());
}

// The right column starts 36 after the left one and takes the rest: 714 + 36 = 750 and 1231 - 750
// = 481. At a width of 500 the rest would be 84, so the minimum of 220 applies and the column ends
// at 636. The left column stays within 380 and 800; between these limits it is about 58 percent of
// the page.
TEST (ProfileLayoutColumns, LeftColumnIsClampedAndTheRightOneNeverNarrowerThan220)
{
    struct Case
    {
        int width;
        int left;
        float rightX;
        float rightWidth;
    };
    const Case cases[] = {
        { 1231, 714, 750.0f, 481.0f },
        { 500, 380, 416.0f, 220.0f },  // narrow: the right column runs past the page edge
        { 2000, 800, 836.0f, 1164.0f },
        { 1215, 705, 741.0f, 474.0f },  // an odd left edge for the right column
    };

    for (const auto& c : cases)
    {
        const auto layout = ProfileLayout::compute (signedOutPage (c.width));
        const auto label = onPage (layout.computer.label, layout.computer.bounds);
        EXPECT_EQ (layout.leftWidth, c.left) << c.width;
        // The card has 22 of padding on each side, hence 44 less.
        EXPECT_EQ (layout.innerWidth, c.left - 44) << c.width;
        EXPECT_FLOAT_EQ (label.getX(), c.rightX) << c.width;
        EXPECT_FLOAT_EQ (label.getWidth(), c.rightWidth) << c.width;
        EXPECT_FLOAT_EQ (layout.account.card.getWidth(), (float) c.left) << c.width;
    }
}

TEST (ProfileLayoutForm, FieldsStackForTheModeAndTheMessageBoxOpensOnlyWithAMessage)
{
    struct Case
    {
        bool create;
        bool tester;
        int fields;
    };
    // The tester field needs create mode as well: the first case asks for it while signing in and
    // still gets two fields.
    for (const auto& c : { Case { false, true, 2 }, Case { true, false, 3 }, Case { true, true, 4 } })
    {
        auto input = signedOutPage (1231);
        input.createMode = c.create;
        input.testerFieldShown = c.tester;
        // The reference to a member keeps the whole temporary layout alive until the end of the
        // loop body.
        const auto& account = ProfileLayout::compute (input).account;

        // 60 is the intro height from the input, so the form moves down with a longer intro.
        const auto formTop = 112 + 60 + 18;
        // Fields are 34 high with 10 between them. Four fields take 4 * 34 + 3 * 10 = 166, which
        // puts the button row at 190 + 166 + 14 = 370.
        const auto formHeight = c.fields * 34 + (c.fields - 1) * 10;
        EXPECT_EQ (account.nameField.isEmpty(), ! c.create);
        EXPECT_EQ (account.testerField.isEmpty(), ! (c.create && c.tester));
        EXPECT_EQ (account.buttonRow, juce::Rectangle<int> (22, formTop + formHeight + 14, 670, 38)) << c.fields;
        EXPECT_EQ (account.emailField.getWidth(), 420) << "the form is at most 420 wide";
        EXPECT_EQ (account.passwordField.getY(), account.emailField.getBottom() + 10);
        EXPECT_FLOAT_EQ (account.messageBox.getHeight(), 0.0f);
        EXPECT_FLOAT_EQ (account.note.getY(), (float) account.buttonRow.getBottom() + 20.0f);
        EXPECT_FLOAT_EQ (account.card.getBottom(), account.note.getBottom() + 22.0f);
    }

    auto withMessage = signedOutPage (1231);
    withMessage.hasMessage = true;
    const auto& account = ProfileLayout::compute (withMessage).account;
    EXPECT_EQ (account.messageBox, juce::Rectangle<float> (22.0f, (float) account.buttonRow.getBottom() + 10.0f, 520.0f, 44.0f));
    // The open box puts the note 10 + 44 + 10 = 64 below the button row, against 20 without a
    // message.
    EXPECT_FLOAT_EQ (account.note.getY(), account.messageBox.getBottom() + 10.0f);
    EXPECT_EQ (account.modeLink.getX(), account.submitButton.getRight() + 10);
    EXPECT_TRUE (account.signOutButton.isEmpty());
}

// Walks down the page from the account card to the last product row, checking each gap against the
// part above it. The page is then computed again with one group empty and with both empty.
TEST (ProfileLayoutPlugins, TilesAndRowsFillColumnsGroupByGroup)
{
    auto input = signedOutPage (1231);
    // With four columns, 5 rows fill one line and start a second, and 19 end in a line of three,
    // so both groups have an incomplete last line.
    input.installedCount = 5;
    input.notInstalledCount = 19;
    const auto layout = ProfileLayout::compute (input);

    EXPECT_EQ (ProfileLayout::productColumns (1231), 4);
    EXPECT_EQ (ProfileLayout::productColumns (300), 1);
    EXPECT_EQ (ProfileLayout::productColumns (607), 1);
    // Two columns of 300 with a gap of 8 need exactly 608. Four need 1224, which fits in 1231.
    EXPECT_EQ (ProfileLayout::productColumns (608), 2);

    const auto tile = [&] (size_t i) { return onPage (layout.plugins.tiles[i], layout.plugins.bounds); };
    const auto installed = [&] (size_t i) { return onPage (layout.products.installedRows[i], layout.products.bounds); };
    const auto notInstalled = [&] (size_t i) { return onPage (layout.products.notInstalledRows[i], layout.products.bounds); };

    // Used without onPage, as the account section begins at the top of the page.
    const auto leftBottom = layout.account.card.getBottom();
    const auto pluginsLabel = onPage (layout.plugins.label, layout.plugins.bounds);
    // The tiles span the full page, so they must start below whichever column reaches further
    // down, and never higher than 298 + 34.
    EXPECT_FLOAT_EQ (pluginsLabel.getY(), juce::jmax (28.0f + 270.0f, leftBottom) + 34.0f);
    EXPECT_FLOAT_EQ (tile (0).getY(), pluginsLabel.getY() + 26.0f);
    EXPECT_FLOAT_EQ (tile (3).getRight(), 1231.0f);
    EXPECT_FLOAT_EQ (tile (1).getX() - tile (0).getRight(), 14.0f);

    ASSERT_EQ (layout.products.installedRows.size(), 5u);
    ASSERT_EQ (layout.products.notInstalledRows.size(), 19u);
    const auto installedLabel = onPage (layout.products.installedLabel, layout.products.bounds);
    EXPECT_FLOAT_EQ (installedLabel.getY(), tile (0).getBottom() + 26.0f);
    EXPECT_FLOAT_EQ (installed (0).getY(), installedLabel.getY() + 24.0f);
    EXPECT_FLOAT_EQ (installed (4).getY(), installed (0).getY() + 60.0f) << "the fifth starts a second row";
    EXPECT_FLOAT_EQ (installed (3).getRight(), 1231.0f);
    EXPECT_FLOAT_EQ (installed (1).getX() - installed (0).getRight(), 8.0f);
    EXPECT_FLOAT_EQ (onPage (layout.products.notInstalledLabel, layout.products.bounds).getY(), installed (4).getBottom() + 26.0f);
    // The last row, index 18, ends the page. Rounding up keeps its final partial pixel inside.
    EXPECT_EQ (layout.height, (int) std::ceil (notInstalled (18).getBottom()));

    auto nothingInstalled = input;
    nothingInstalled.installedCount = 0;
    const auto noGroup = ProfileLayout::compute (nothingInstalled);
    EXPECT_TRUE (noGroup.products.installedLabel.isEmpty()) << "an empty group has no label";
    // The second group moves up to where the first label would have been, 26 below the tiles,
    // leaving no hole.
    EXPECT_FLOAT_EQ (onPage (noGroup.products.notInstalledLabel, noGroup.products.bounds).getY(),
                     onPage (noGroup.plugins.tiles[0], noGroup.plugins.bounds).getBottom() + 26.0f);

    auto noProducts = input;
    noProducts.installedCount = noProducts.notInstalledCount = 0;
    const auto empty = ProfileLayout::compute (noProducts);
    // Without products the section takes no height and adds no gap, so the page ends at the tiles.
    EXPECT_EQ (empty.products.bounds.getHeight(), 0);
    EXPECT_EQ (empty.height, (int) std::ceil (onPage (empty.plugins.tiles[0], empty.plugins.bounds).getBottom()));
}

// The choice between row and column compares the inner width divided by the number of packs with
// 200, before gaps are taken off. The buttons in a row then share what the gaps leave.
TEST (ProfileLayoutCredits, PacksFormOneRowWhenEachGets200ElseAColumn)
{
    auto input = signedOutPage (1231);
    input.signedIn = true;
    input.packsShown = true;
    input.packCount = 3;
    input.creditsNoteHeight = 40.0f;

    const auto wide = ProfileLayout::compute (input);  // inner width 670: 223 each
    const auto& packs = wide.credits.packButtons;
    ASSERT_EQ (packs.size(), 3u);
    EXPECT_EQ (packs[0].getY(), packs[2].getY());
    EXPECT_EQ (packs[0].getWidth(), 216) << "(670 - 20) / 3";
    EXPECT_EQ (packs[1].getX(), packs[0].getRight() + 10);
    EXPECT_FLOAT_EQ (onPage (wide.credits.card, wide.credits.bounds).getY(), wide.account.card.getBottom() + 18.0f);
    EXPECT_FLOAT_EQ (wide.credits.note.getY(), (float) packs[0].getBottom() + 12.0f);
    // Signing in swaps the form for the sign-out button within the same card.
    EXPECT_TRUE (wide.account.emailField.isEmpty());
    EXPECT_FALSE (wide.account.signOutButton.isEmpty());

    // 600 gives the smallest left column, 380, and 380 - 44 = 336.
    input.width = 600;  // inner width 336: 112 each
    const auto narrow = ProfileLayout::compute (input);
    const auto& column = narrow.credits.packButtons;
    ASSERT_EQ (column.size(), 3u);
    EXPECT_EQ (column[1].getY(), column[0].getY() + 44);
    EXPECT_EQ (column[0].getX(), column[2].getX());
    // Each button takes 44 including a gap of 8. The gap after the last one is taken off again
    // before the note's 12 is added.
    EXPECT_FLOAT_EQ (narrow.credits.note.getY(), (float) column[0].getY() + 3 * 44 - 8 + 12);

    // packCount is still 3 here: the flag alone must hide the buttons.
    input.packsShown = false;
    EXPECT_TRUE (ProfileLayout::compute (input).credits.packButtons.empty()) << "no buttons before the credits are known";

    input.signedIn = false;
    EXPECT_TRUE (ProfileLayout::compute (input).credits.bounds.isEmpty()) << "no credits card while signed out";
}

// Checks no exact positions but what must hold for any input: even corners, parts inside their
// section, and sections inside the page height. A part outside its section's bounds would be cut
// off if the section is drawn as a component of its own.
TEST (ProfileLayoutSections, EachSectionSitsOnEvenPixelsAroundAllItsParts)
{
    // Measured heights fall between pixels, so every section below the first starts there.
    auto signedOut = signedOutPage (1231);
    signedOut.introHeight = 61.37f;
    signedOut.noteHeight = 30.5f;
    signedOut.hasMessage = true;
    signedOut.createMode = true;
    signedOut.installedCount = 5;
    signedOut.notInstalledCount = 19;

    auto signedIn = signedOut;
    signedIn.signedIn = true;
    signedIn.packsShown = true;
    signedIn.packCount = 3;
    signedIn.creditsNoteHeight = 40.25f;
    signedIn.infoRowCount = 2;

    // At this width the packs form a column and the products a single one, and the installed group
    // is empty.
    auto narrow = signedIn;
    narrow.width = 600;
    narrow.installedCount = 0;

    for (const auto& input : { signedOut, signedIn, narrow })
    {
        const auto layout = ProfileLayout::compute (input);
        const auto name = juce::String (input.width) + (input.signedIn ? " signed in" : " signed out");

        // Takes int and float parts alike. Parts are relative to the section, so they are compared
        // with a rectangle of its size at the origin; touching the edge counts as inside.
        const auto expectInside = [&] (juce::Rectangle<int> bounds, auto part, const char* what) {
            // A part that is not shown has an empty rectangle, whose position means nothing.
            if (part.isEmpty())
                return;
            const auto local = juce::Rectangle<int> (bounds.getWidth(), bounds.getHeight()).toType<float>();
            EXPECT_TRUE (local.contains (part.template toType<float>())) << name << ": " << what;
        };
        const auto expectEvenCorner = [&] (juce::Rectangle<int> bounds, const char* what) {
            EXPECT_EQ (bounds.getX() % 2, 0) << name << ": " << what;
            EXPECT_EQ (bounds.getY() % 2, 0) << name << ": " << what;
            // Just the bottom is checked against the page: at a width of 600 the right column ends
            // at 416 + 220 = 636, past the right edge.
            EXPECT_LE (bounds.getBottom(), layout.height) << name << ": " << what;
        };

        const auto& account = layout.account;
        expectEvenCorner (account.bounds, "account");
        for (auto part : { account.card, account.avatar, account.header, account.intro, account.messageBox, account.note })
            expectInside (account.bounds, part, "account part");
        for (auto part : { account.nameField, account.emailField, account.passwordField, account.testerField,
                           account.submitButton, account.modeLink, account.signOutButton })
            expectInside (account.bounds, part, "account control");

        const auto& credits = layout.credits;
        EXPECT_EQ (credits.bounds.isEmpty(), ! input.signedIn) << name;
        if (input.signedIn)
        {
            expectEvenCorner (credits.bounds, "credits");
            // Compares the whole-pixel bounds, not the cards: rounding outwards must not use up
            // the gap of 18 between them.
            EXPECT_GT (credits.bounds.getY(), account.bounds.getBottom()) << name << ": the cards never overlap";
            for (auto part : { credits.card, credits.balance, credits.note })
                expectInside (credits.bounds, part, "credits part");
            for (auto part : credits.packButtons)
                expectInside (credits.bounds, part, "pack button");
        }

        expectEvenCorner (layout.computer.bounds, "computer");
        expectInside (layout.computer.bounds, layout.computer.label, "computer label");
        for (auto part : layout.computer.rows)
            expectInside (layout.computer.bounds, part, "computer row");

        expectEvenCorner (layout.plugins.bounds, "plugins");
        expectInside (layout.plugins.bounds, layout.plugins.label, "plugins label");
        for (auto part : layout.plugins.tiles)
            expectInside (layout.plugins.bounds, part, "tile");

        const auto& products = layout.products;
        expectEvenCorner (products.bounds, "products");
        EXPECT_GT (products.bounds.getY(), layout.plugins.bounds.getBottom()) << name;
        // Products come last, so their bounds, already rounded to whole pixels, must end exactly
        // at the page height.
        EXPECT_EQ (products.bounds.getBottom(), layout.height) << name;
        for (auto part : { products.installedLabel, products.notInstalledLabel })
            expectInside (products.bounds, part, "group label");
        // Pointers, because a braced list of the vectors themselves would copy them.
        for (const auto* rows : { &products.installedRows, &products.notInstalledRows })
            for (auto part : *rows)
                expectInside (products.bounds, part, "product row");
    }
}
}
