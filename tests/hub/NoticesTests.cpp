/*
 * Checks which notice the bar shows as flashes come and go and the model's job, purchase and Hub
 * update change. Notices picks one of these by precedence and writes it back into the model,
 * gathering changes until the message loop's next turn. Tests therefore run the loop or call
 * updateNow() before reading getNotice(), while a flash reaches the status line at once.
 */
#include "hub/Notices.h"

#include "hub/HubFixture.h"

#include <gtest/gtest.h>

TEST (Notices, AFlashShowsAndSaysItsTextUntilItsTimeIsUp)
{
    HubModel model;
    Notices notices (model);

    notices.flash ("First", juce::Colours::red, { { "Do it", [] {} } }, 40);
    EXPECT_EQ (model.getStatusLine().text, "First") << "the status line says it at once";
    EXPECT_FALSE (model.getStatusLine().isError);
    notices.updateNow();
    EXPECT_EQ (model.getNotice().message, "First");
    EXPECT_EQ (model.getNotice().actions.size(), 1u);

    // A newer flash keeps its own time: the first one's end doesn't take it away.
    notices.flash ("Second", juce::Colours::blue, {}, 400);
    // 150 ms lies past the first flash's 40 and short of the second's 400, so the first one's end
    // has come and must have left the second alone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    EXPECT_EQ (model.getNotice().message, "Second");

    EXPECT_TRUE (HubFixture::pumpUntil ([&] { return ! model.getNotice().isVisible(); }));
    EXPECT_EQ (model.getStatusLine().text, "Second") << "the status line keeps the words";
}

TEST (Notices, ATimerThatOutlivesItsNoticesDoesNothing)
{
    HubModel model;
    {
        Notices notices (model);
        notices.flash ("Gone soon", juce::Colours::red, {}, 20);
        // Takes the flash away by hand, well before its 20 ms are up; the Notices itself is gone a
        // moment later.
        notices.clearFlash();
        notices.updateNow();
        EXPECT_FALSE (model.getNotice().isVisible());
    }
    // Runs the loop past the flash's 20 ms with its Notices destroyed. A timer still reaching for
    // that object would show up here.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (80);
    EXPECT_FALSE (model.getNotice().isVisible());
}

TEST (Notices, AFlashWithTheSameWordsAsTheLastOneBringsItsOwnButtons)
{
    HubModel model;
    Notices notices (model);
    juce::StringArray ran;
    notices.flash ("Try again?", juce::Colours::red, { { "Retry", [&ran] { ran.add ("first"); } } }, 1000);
    notices.updateNow();
    notices.flash ("Try again?", juce::Colours::red, { { "Retry", [&ran] { ran.add ("second"); } } }, 1000);
    notices.updateNow();
    // Both flashes look alike, so a comparison by words alone would keep the old button and `ran`
    // would hold "first".
    model.getNotice().actions[0].run();
    EXPECT_EQ (ran, juce::StringArray { "second" });
}

namespace
{
/** Counts the notice bar's changes. */
struct NoticeCount final : HubModel::Listener
{
    int changes = 0;
    void noticeChanged() override { ++changes; }
};
}

TEST (Notices, FollowTheModelOnceATurnInTheirOrder)
{
    HubModel model;
    Notices notices (model);
    NoticeCount count;
    model.addListener (&count);
    // Working, with product 0 halfway, and cancellable: the last value is what gives the notice
    // its Cancel button.
    HubModel::Job downloading { true, { { 0, 0.5 } }, "Downloading 1 of 2", true };
    HubModel::Purchase purchase { "o-1", "a", "Alpha", "https://shop.example/checkout/o-1", 0 };

    struct Step
    {
        const char* what;
        std::function<void()> change;
        juce::String shown;
        juce::StringArray buttons;
    };
    // Each step builds on the state the earlier ones left, so their order matters. The first half
    // adds sources from the weakest to the strongest: Hub update, job, flash, checkout being
    // prepared, open purchase. The second half takes them away from the top, so the next one down
    // has to reappear. The flash's 60000 ms outlast the whole table.
    const Step steps[] = {
        { "nothing yet", [] {}, "", {} },
        { "a newer Hub", [&] { model.setHubUpdate ({ "0.7.0", false, false }); }, "VORN AUDIO Hub 0.7.0 is ready: it updates in a few seconds and opens again", { "Update the Hub" } },
        { "the job's progress goes before it", [&] { model.setJob (downloading); }, "Downloading 1 of 2", { "Cancel" } },
        { "a flash goes before the job", [&] { notices.flash ("Signed in", juce::Colours::green, {}, 60000); }, "Signed in", {} },
        { "a checkout being prepared before the flash", [&] { model.setPurchaseStarting ("Alpha"); }, "Opening the checkout for Alpha...", {} },
        { "the open purchase before everything",
          [&] {
              // Two model changes in one step, which the loop below allows to cause no more than
              // one change of the notice.
              model.setPurchaseStarting ({});
              model.setPurchase (purchase);
          },
          "Finish buying Alpha in your browser. The Hub carries on by itself once it's paid",
          { "Open the checkout", "Cancel" } },
        { "the test shop says nothing is charged",
          [&] {
              Shop::Storefront shop;
              shop.simulated = true;
              model.setStorefront (shop);
          },
          "Finish buying Alpha in your browser. The Hub carries on by itself once it's paid (the test shop: nothing is charged)",
          { "Open the checkout", "Cancel" } },
        { "the purchase over: the flash again", [&] { model.setPurchase ({}); }, "Signed in", {} },
        { "the flash over: the job again", [&] { notices.clearFlash(); }, "Downloading 1 of 2", { "Cancel" } },
        { "a job that can't be cancelled", [&] { model.setJob ({ true, {}, "Downloading 2 of 2", false }); }, "Downloading 2 of 2", {} },
        { "the job over: the offer again", [&] { model.setJob ({}); }, "VORN AUDIO Hub 0.7.0 is ready: it updates in a few seconds and opens again", { "Update the Hub" } },
        { "the Hub being updated", [&] { model.setHubUpdate ({ "0.7.0", true, false }); }, "Updating the Hub...", {} },
        { "the Hub waiting for a job", [&] { model.setHubUpdate ({ "0.7.0", false, true }); }, "", {} },
    };

    for (const auto& step : steps)
    {
        const auto before = count.changes;
        step.change();
        // Changed a turn later, and once however many changes the turn brought.
        EXPECT_EQ (count.changes, before) << step.what;
        // Gives the message loop a turn, in which the gathered changes become a notice.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (model.getNotice().message, step.shown) << step.what;
        juce::StringArray buttons;
        for (const auto& action : model.getNotice().actions)
            buttons.add (action.text);
        EXPECT_EQ (buttons, step.buttons) << step.what;
        // At most one and not exactly one, because a step such as the first changes nothing.
        EXPECT_LE (count.changes, before + 1) << step.what;
    }
    // `count` was declared after the model and is destroyed before it, so it has to leave the
    // listeners first.
    model.removeListener (&count);
}

TEST (Notices, TheirButtonsReachTheFlowsAndNothingOnceTheNoticesAreGone)
{
    HubModel model;
    int cancels = 0;
    // Kept outside the inner scope, so the copied button outlives the Notices that made it.
    HubModel::Notice shown;
    {
        Notices notices (model);
        notices.onCancelJob = [&cancels] { ++cancels; };
        model.setJob ({ true, {}, "Downloading 1 of 1", true });
        notices.updateNow();
        shown = model.getNotice();
        shown.actions[0].run();
        EXPECT_EQ (cancels, 1);
    }
    // Pressing the leftover button must neither reach the destroyed Notices nor call the cancel
    // handler, so the count stays at 1.
    shown.actions[0].run();
    EXPECT_EQ (cancels, 1);
}
