/*
 * Tests the bar that shows a notice with action buttons, and how the status footer avoids
 * repeating it. The static layoutFor is checked with plain numbers, then a live bar through show,
 * hide and clicks. Each show replaces the message, colour and buttons together, and a click runs
 * its action later, from the message loop. That delay is why the action tests pump messages, and
 * why the bar may be gone before a click arrives.
 */
#include "views/frame/NoticeBar.h"
#include "views/frame/StatusFooter.h"

#include "app/HubLookAndFeel.h"
#include "views/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
void writeShot (juce::Component& component, const juce::String& name)
{
    const auto file = juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("view-shots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream opened on an existing file would append to it, leaving the old picture in
    // front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    // On the window's canvas, as the bar is seen in the Hub.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (Palette::canvas);
    g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Delivers the clicks that triggerClick has posted. Until this runs, no action has happened.
void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

TEST (NoticeBarLayout, ButtonsRunRightToLeftWithTheLastActionRightmost)
{
    // Buttons are placed from the right: 1000 - 12 - 74 = 914, then 914 - 8 - 65 = 841, then 841 -
    // 8 - 94 = 739. The message ends 12 before that, at 727.
    const auto layout = NoticeBar::layoutFor (1000, 42, { 60.0f, 30.2f, 40.0f });

    ASSERT_EQ (layout.buttons.size(), 3u);
    EXPECT_EQ (layout.buttons[2], juce::Rectangle<int> (1000 - 12 - 74, 6, 74, 30));
    EXPECT_EQ (layout.buttons[1].getRight(), layout.buttons[2].getX() - 8);
    EXPECT_EQ (layout.buttons[1].getWidth(), 31 + 34) << "text width rounded up, plus 34";
    EXPECT_EQ (layout.buttons[0].getRight(), layout.buttons[1].getX() - 8);
    EXPECT_FLOAT_EQ (layout.message.getX(), 16.0f);
    EXPECT_FLOAT_EQ (layout.message.getRight(), (float) layout.buttons[0].getX() - 12.0f);

    EXPECT_FLOAT_EQ (NoticeBar::layoutFor (500, 42, {}).message.getWidth(), 500.0f - 33.0f);
}

TEST (NoticeBarLayout, ButtonsNeverTakeMoreThanTheSpaceLeft)
{
    // Each button would like 100 + 34 = 134. The last one is placed first and is cut to 150 - 24 =
    // 126, and widths stop at 0 instead of going negative.
    const auto layout = NoticeBar::layoutFor (150, 42, { 100.0f, 100.0f });

    EXPECT_EQ (layout.buttons[1].getWidth(), 126) << "the first button placed gets at most width - 24";
    EXPECT_EQ (layout.buttons[0].getWidth(), 0) << "nothing is left for the second";
    for (const auto& button : layout.buttons)
        EXPECT_GE (button.getX(), 0);
    EXPECT_GE (layout.message.getWidth(), 0.0f);
}

TEST (NoticeBarShow, FirstButtonIsFilledWithTheColourAndTheOthersAreNot)
{
    NoticeBar bar;
    EXPECT_FALSE (bar.isVisible()) << "hidden until something is shown";

    // The size is set before show, so the button positions can be checked without another layout.
    bar.setBounds (0, 0, 900, 42);
    bar.show ("Finish buying Corvale Poly in your browser", Palette::accent,
              { { "Open the checkout", [] {} }, { "Cancel", [] {} }, { "Later", [] {} } });

    EXPECT_TRUE (bar.isVisible());
    ASSERT_EQ (bar.getNumActionButtons(), 3);
    // The toggle state selects the fill: a TextButton that is on is drawn in buttonOnColourId,
    // which show sets to the notice's colour.
    EXPECT_TRUE (bar.getActionButton (0)->getToggleState());
    EXPECT_FALSE (bar.getActionButton (1)->getToggleState());
    EXPECT_FALSE (bar.getActionButton (2)->getToggleState());
    EXPECT_EQ (bar.getActionButton (0)->findColour (juce::TextButton::buttonOnColourId), Palette::accent);
    EXPECT_EQ (bar.getActionButton (2)->getRight(), 900 - 12) << "the last action is rightmost";

    bar.show ("Saved", Palette::green, {});
    EXPECT_EQ (bar.getNumActionButtons(), 0) << "a new notice replaces the old buttons";
    bar.hide();
    EXPECT_FALSE (bar.isVisible());
}

TEST (NoticeBarActions, RunAfterTheClickAndOnlyWhileTheBarExists)
{
    int runs = 0;
    // Held by pointer so that the test can destroy the bar between a click and its delivery.
    auto bar = std::make_unique<NoticeBar>();
    bar->setBounds (0, 0, 600, 42);

    // The action replaces the notice, deleting the very button that was clicked.
    bar->show ("First", Palette::amber, { { "Replace", [&runs, b = bar.get()] { ++runs; b->show ("Second", Palette::green, {}); } } });
    // The action must not depend on its button once it runs, because its own call to show removes
    // that button.
    bar->getActionButton (0)->triggerClick();
    pumpMessages();
    EXPECT_EQ (runs, 1);
    EXPECT_EQ (bar->getMessage(), "Second");

    bar->show ("Third", Palette::amber, { { "Go", [&runs] { ++runs; } } });
    bar->getActionButton (0)->triggerClick();
    // The click is already posted but not yet delivered. The count stays at 1, so the action isn't
    // run for a bar that no longer exists.
    bar.reset();
    pumpMessages();
    EXPECT_EQ (runs, 1) << "the bar went away before the posted click arrived";
}

TEST (NoticeBarRendering, OneAndTwoButtonsAndALongMessage)
{
    HubLookAndFeel lookAndFeel;
    NoticeBar bar;
    bar.setLookAndFeel (&lookAndFeel);
    bar.setBounds (0, 0, 1196, 42);

    bar.show ("You're signed in, and it's already yours: install it from its card", Palette::green, { { "Open", [] {} } });
    writeShot (bar, "notice-one-button");

    bar.show ("Finish buying Corvale Poly in your browser. The Hub carries on by itself once it's paid (the test shop: nothing is charged)",
              Palette::accent, { { "Open the checkout", [] {} }, { "Cancel", [] {} } });
    writeShot (bar, "notice-two-buttons");

    // Narrower on purpose, so that the long message and the button compete for space.
    bar.setBounds (0, 0, 520, 42);
    bar.show ("Penthal Shimmer is in testing: it opens to everyone at its launch. Testers: sign in with your test account to buy it now.",
              Palette::amber, { { "Sign in", [] {} } });
    writeShot (bar, "notice-squeezed");

    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
    // Left of the message, which starts at 16, and halfway down the 42 high bar, so neither text
    // nor a button covers this pixel.
    const auto tint = image.getPixelAt (6, 21);
    EXPECT_GT (tint.getAlpha(), 0) << "the bar is tinted with its colour";

    // The look-and-feel must not be in use by the bar when it is destroyed.
    bar.setLookAndFeel (nullptr);
}
}

// setStatus takes the text, whether it is an error, and the text of the notice on show. The status
// is left out only when both texts are equal and it isn't an error; with an empty notice it is
// shown.
TEST (StatusFooter, LeavesOutNewsTheNoticeBarRepeatsButNeverAnError)
{
    StatusFooter footer;
    const juce::String refused = "The system didn't get permission to install. Nothing was changed";
    footer.setStatus ("Installed Alpha", false, "Installed Alpha");
    EXPECT_FALSE (footer.isStatusShown()) << "the bar just above says it";
    footer.setStatus (refused, true, refused);
    EXPECT_TRUE (footer.isStatusShown()) << "the bar offers \"Install just for me\" in amber: the footer says it failed";
    footer.setStatus ("Installed Alpha", false, {});
    EXPECT_TRUE (footer.isStatusShown());
}
