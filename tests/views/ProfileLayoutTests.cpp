/*
 * Checks the rectangles that ProfileLayout::compute() returns for a profile page. The tests start
 * from the same signed-out input, change the few members they are about and compare positions,
 * mostly relative to a neighbouring element. Shifting one block therefore tends to break only the
 * checks of the gaps around it.
 */
#include "views/ProfileLayout.h"

#include <gtest/gtest.h>

namespace
{
// Text heights and button widths are given as fixed numbers, so the expected positions depend on
// no font.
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

TEST (ProfileLayoutColumns, LeftColumnIsClampedAndTheRightOneNeverNarrowerThan220)
{
    struct Case { int width; int left; float rightX; float rightWidth; };
    // The right column starts 36 after the left one: 714 + 36 = 750, leaving 1231 - 750 = 481. At
    // 500 the left column holds at 380, and 416 + 220 = 636 passes the page edge.
    const Case cases[] = {
        { 1231, 714, 750.0f, 481.0f },
        { 500, 380, 416.0f, 220.0f },    // narrow: the right column runs past the page edge
        { 2000, 800, 836.0f, 1164.0f },
    };

    for (const auto& c : cases)
    {
        const auto layout = ProfileLayout::compute (signedOutPage (c.width));
        EXPECT_EQ (layout.leftWidth, c.left) << c.width;
        // 44 is the card's padding of 22 on both sides.
        EXPECT_EQ (layout.innerWidth, c.left - 44) << c.width;
        EXPECT_FLOAT_EQ (layout.computerLabel.getX(), c.rightX) << c.width;
        EXPECT_FLOAT_EQ (layout.computerLabel.getWidth(), c.rightWidth) << c.width;
        EXPECT_FLOAT_EQ (layout.accountCard.getWidth(), (float) c.left) << c.width;
    }
}

TEST (ProfileLayoutForm, FieldsStackForTheModeAndTheMessageBoxOpensOnlyWithAMessage)
{
    struct Case { bool create; bool tester; int fields; };
    // The first case sets the tester flag outside create mode, where it must add no field: email
    // and password remain. Create mode adds the name, and the flag then adds a fourth.
    for (const auto& c : { Case { false, true, 2 }, Case { true, false, 3 }, Case { true, true, 4 } })
    {
        auto input = signedOutPage (1231);
        input.createMode = c.create;
        input.testerFieldShown = c.tester;
        const auto layout = ProfileLayout::compute (input);

        // 60 is the intro height from the input, so the form starts at 190. Two fields take 2 * 34
        // + 10 = 78, which puts the button row at 190 + 78 + 14 = 282; four take 166 and put it at
        // 370.
        const auto formTop = 112 + 60 + 18;
        const auto formHeight = c.fields * 34 + (c.fields - 1) * 10;
        EXPECT_EQ (layout.nameField.isEmpty(), ! c.create);
        EXPECT_EQ (layout.testerField.isEmpty(), ! (c.create && c.tester));
        EXPECT_EQ (layout.buttonRow, juce::Rectangle<int> (22, formTop + formHeight + 14, 670, 38)) << c.fields;
        EXPECT_EQ (layout.emailField.getWidth(), 420) << "the form is at most 420 wide";
        EXPECT_EQ (layout.passwordField.getY(), layout.emailField.getBottom() + 10);
        EXPECT_FLOAT_EQ (layout.messageBox.getHeight(), 0.0f);
        // Without a message the note sits 20 below the buttons. With one, the box takes 10 + 44 +
        // 10, so the note moves down by 44.
        EXPECT_FLOAT_EQ (layout.note.getY(), (float) layout.buttonRow.getBottom() + 20.0f);
        EXPECT_FLOAT_EQ (layout.accountCard.getBottom(), layout.note.getBottom() + 22.0f);
    }

    auto withMessage = signedOutPage (1231);
    withMessage.hasMessage = true;
    const auto layout = ProfileLayout::compute (withMessage);
    EXPECT_EQ (layout.messageBox, juce::Rectangle<float> (22.0f, (float) layout.buttonRow.getBottom() + 10.0f, 520.0f, 44.0f));
    EXPECT_FLOAT_EQ (layout.note.getY(), layout.messageBox.getBottom() + 10.0f);
    EXPECT_EQ (layout.modeLink.getX(), layout.submitButton.getRight() + 10);
    EXPECT_TRUE (layout.signOutButton.isEmpty());
}

TEST (ProfileLayoutPlugins, TilesAndRowsFillColumnsGroupByGroup)
{
    auto input = signedOutPage (1231);
    // Five rows in four columns make the installed group spill into a second row, which the checks
    // of row 4 rely on.
    input.installedCount = 5;
    input.notInstalledCount = 19;
    const auto layout = ProfileLayout::compute (input);

    EXPECT_EQ (ProfileLayout::productColumns (1231), 4);
    EXPECT_EQ (ProfileLayout::productColumns (300), 1);
    // The step to two columns falls between these widths: less the gap of 14, 608 leaves 297 for
    // each tile, but 607 only 296.5.
    EXPECT_EQ (ProfileLayout::productColumns (607), 1);
    EXPECT_EQ (ProfileLayout::productColumns (608), 2);

    const auto leftBottom = layout.accountCard.getBottom();
    // The plugins start below whichever column reaches further down, the right one ending at 298.
    EXPECT_FLOAT_EQ (layout.pluginsLabel.getY(), juce::jmax (28.0f + 270.0f, leftBottom) + 34.0f);
    EXPECT_FLOAT_EQ (layout.tiles[0].getY(), layout.pluginsLabel.getY() + 26.0f);
    EXPECT_FLOAT_EQ (layout.tiles[3].getRight(), 1231.0f);
    EXPECT_FLOAT_EQ (layout.tiles[1].getX() - layout.tiles[0].getRight(), 14.0f);

    ASSERT_EQ (layout.installedRows.size(), 5u);
    ASSERT_EQ (layout.notInstalledRows.size(), 19u);
    EXPECT_FLOAT_EQ (layout.installedLabel.getY(), layout.tiles[0].getBottom() + 26.0f);
    EXPECT_FLOAT_EQ (layout.installedRows[0].getY(), layout.installedLabel.getY() + 24.0f);
    EXPECT_FLOAT_EQ (layout.installedRows[4].getY(), layout.installedRows[0].getY() + 60.0f) << "the fifth starts a second row";
    EXPECT_FLOAT_EQ (layout.installedRows[3].getRight(), 1231.0f);
    EXPECT_FLOAT_EQ (layout.installedRows[1].getX() - layout.installedRows[0].getRight(), 8.0f);
    EXPECT_FLOAT_EQ (layout.notInstalledLabel.getY(), layout.installedRows[4].getBottom() + 26.0f);
    // Rounded up, so a fractional last row still fits into the whole-number page height.
    EXPECT_EQ (layout.height, (int) std::ceil (layout.notInstalledRows.back().getBottom()));

    auto nothingInstalled = input;
    nothingInstalled.installedCount = 0;
    const auto noGroup = ProfileLayout::compute (nothingInstalled);
    EXPECT_TRUE (noGroup.installedLabel.isEmpty()) << "an empty group has no label";
    // The second group moves up into the place of the empty one, with the same gap of 26 below the
    // tiles.
    EXPECT_FLOAT_EQ (noGroup.notInstalledLabel.getY(), noGroup.tiles[0].getBottom() + 26.0f);
}

TEST (ProfileLayoutCredits, PacksFormOneRowWhenEachGets200ElseAColumn)
{
    auto input = signedOutPage (1231);
    input.signedIn = true;
    input.packsShown = true;
    input.packCount = 3;
    input.creditsNoteHeight = 40.0f;

    const auto wide = ProfileLayout::compute (input);   // inner width 670: 223 each
    ASSERT_EQ (wide.packButtons.size(), 3u);
    EXPECT_EQ (wide.packButtons[0].getY(), wide.packButtons[2].getY());
    EXPECT_EQ (wide.packButtons[0].getWidth(), 216) << "(670 - 20) / 3";
    EXPECT_EQ (wide.packButtons[1].getX(), wide.packButtons[0].getRight() + 10);
    EXPECT_FLOAT_EQ (wide.creditsCard.getY(), wide.accountCard.getBottom() + 18.0f);
    EXPECT_FLOAT_EQ (wide.creditsNote.getY(), (float) wide.packButtons[0].getBottom() + 12.0f);
    // Signing in swaps the form for the sign-out button.
    EXPECT_TRUE (wide.emailField.isEmpty());
    EXPECT_FALSE (wide.signOutButton.isEmpty());

    // The left column is at its minimum of 380 here, and 380 - 44 gives the 336.
    input.width = 600;                                  // inner width 336: 112 each
    const auto narrow = ProfileLayout::compute (input);
    ASSERT_EQ (narrow.packButtons.size(), 3u);
    EXPECT_EQ (narrow.packButtons[1].getY(), narrow.packButtons[0].getY() + 44);
    EXPECT_EQ (narrow.packButtons[0].getX(), narrow.packButtons[2].getX());
    // Buttons repeat every 44 with a gap of 8, so the third ends at 3 * 44 - 8 = 124 below the
    // first one's top, and the note follows 12 later.
    EXPECT_FLOAT_EQ (narrow.creditsNote.getY(), (float) narrow.packButtons[0].getY() + 3 * 44 - 8 + 12);

    // packCount is still 3, so the flag alone must remove the buttons.
    input.packsShown = false;
    EXPECT_TRUE (ProfileLayout::compute (input).packButtons.empty()) << "no buttons before the credits are known";
}
}
