/*
 * Checks how confirmation dialogs are put together and answered. makeOptions builds the
 * framework's message box options, and whenConfirmed wraps an action in a handler that takes the
 * dialog's result number. The first two tests need no dialog on screen; the last joins both parts
 * in a real alert and clicks its buttons.
 */
#include "views/frame/Dialogs.h"

#include "app/HubLookAndFeel.h"
#include "support/Desktop.h"

#include <gtest/gtest.h>

namespace
{
TEST (NoticeDialogs, OptionsCarryIconTextsButtonsInOrderAndTheOwner)
{
    juce::Component owner;
    const auto options = Dialogs::makeOptions (juce::MessageBoxIconType::QuestionIcon, "Remove Corvale Poly?",
                                               "It goes from the plugin folder.", { "Remove", "Keep it" }, &owner);

    EXPECT_EQ (options.getIconType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (options.getTitle(), "Remove Corvale Poly?");
    EXPECT_EQ (options.getMessage(), "It goes from the plugin folder.");
    ASSERT_EQ (options.getNumButtons(), 2);
    EXPECT_EQ (options.getButtonText (0), "Remove") << "the confirming button comes first";
    EXPECT_EQ (options.getButtonText (1), "Keep it");
    EXPECT_EQ (options.getAssociatedComponent(), &owner);
}

TEST (NoticeDialogs, OnlyTheFirstButtonActsAndOnlyWhileTheOwnerLives)
{
    auto owner = std::make_unique<juce::Component>();
    int confirmed = 0;
    // Only result 1 runs the action. The handler can be called after its owner is gone, so it has
    // to notice the deletion and do nothing.
    const auto handler = Dialogs::whenConfirmed (owner.get(), [&confirmed] { ++confirmed; });

    handler (0);  // closed
    handler (2);  // the second button
    EXPECT_EQ (confirmed, 0);
    handler (1);
    EXPECT_EQ (confirmed, 1);

    owner.reset();
    handler (1);
    EXPECT_EQ (confirmed, 1) << "answered after the owner was deleted";
}

/** The framework's own alert, built from the same options and shown without a modal loop
    (inside a host component here, so no desktop window is needed): its first button gives
    the result that confirms. */
TEST (NoticeDialogs, TheAlertsFirstButtonConfirmsAndTheSecondDoesNot)
{
    // An alert window is a top-level window even inside a host.
    if (! canShowDialogs())
        GTEST_SKIP() << "needs a display with a window manager";

    HubLookAndFeel lookAndFeel;

    for (const auto& [buttonText, expectedRuns] : { std::pair<const char*, int> { "Install", 1 }, { "Not now", 0 } })
    {
        // A new host and counter for each button, so the second round can't see the first round's
        // alert or count.
        juce::Component host;
        host.setLookAndFeel (&lookAndFeel);
        host.setBounds (0, 0, 800, 600);

        int confirmed = 0;
        const auto options = Dialogs::makeOptions (juce::MessageBoxIconType::QuestionIcon, "Install all?",
                                                   "Three plugins go to the plugin folder.", { "Install", "Not now" }, &host)
                                 .withParentComponent (&host);
        // Returns at once. The handler is called later from the message loop, with the result of
        // the clicked button.
        juce::AlertWindow::showAsync (options, Dialogs::whenConfirmed (&host, [&confirmed] { ++confirmed; }));

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        // The alert was added to the host last, so it is the last child.
        auto* alert = dynamic_cast<juce::AlertWindow*> (host.getChildren().getLast());
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getNumButtons(), 2);

        // triggerClick only posts the click, so the alert and its list of children stay intact
        // during this loop.
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                button->triggerClick();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (confirmed, expectedRuns) << buttonText;
        // Lets go of the look-and-feel, which is shared by both rounds.
        host.setLookAndFeel (nullptr);
    }
}
}
