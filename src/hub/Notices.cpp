/*
 * Turns model changes and timed flashes into the one notice the model holds. Listener callbacks
 * and flashes merely request an update; handleAsyncUpdate then asks noticeNow for the winner and
 * passes it to the model. noticeNow returns at its first match, so the order of its blocks is the
 * order of priority. Button clicks leave through the public callbacks, which the owner sets.
 */
#include "hub/Notices.h"

#include "views/look/Palette.h"

namespace
{
// Every flash is its own notice, even beside an earlier one with the same words; the
// notices worked out from the model are told apart by their words alone.
constexpr int fromTheModel = 0;
}

Notices::Notices (HubModel& modelToChange) : model (modelToChange)
{
    model.addListener (this);
}

Notices::~Notices()
{
    // Cancelling keeps a queued update from running on a destroyed object. Clearing the master
    // reference turns the weak references held by timers and buttons to null.
    cancelPendingUpdate();
    model.removeListener (this);
    masterReference.clear();
}

void Notices::flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds)
{
    // The number lets a timer recognise its own flash. If flash 1 runs 9000 ms and flash 2 starts
    // at 5000, the first timer finds generation 2 and leaves it alone. Counting starts at 1, so a
    // flash doesn't share fromTheModel's 0.
    const int thisFlash = ++generation;
    flashed = { message, colour, std::move (actions), thisFlash };
    model.setStatus (message, false);
    triggerAsyncUpdate();

    juce::Timer::callAfterDelay (milliseconds, [weak = juce::WeakReference<Notices> (this), thisFlash] {
        if (auto* notices = weak.get(); notices != nullptr && notices->generation == thisFlash)
            notices->clearFlash();
    });
}

void Notices::clearFlash()
{
    // After an early clear the flash's timer still fires, and ends here without asking for another
    // update.
    if (flashed.message.isEmpty())
        return;
    flashed = {};
    triggerAsyncUpdate();
}

juce::String Notices::openingCheckoutText (const juce::String& productName)
{
    return "Opening the checkout for " + productName + "...";
}

void Notices::handleAsyncUpdate()
{
    model.setNotice (noticeNow());
}

HubModel::Notice Notices::noticeNow()
{
    if (const auto& purchase = model.getPurchase())
    {
        auto message = "Finish buying " + purchase->name + " in your browser. The Hub carries on by itself once it's paid";
        if (model.getStorefront().simulated)
            message << " (the test shop: nothing is charged)";
        return { message, Palette::accent, { button ("Open the checkout", &Notices::onOpenCheckout), button ("Cancel", &Notices::onCancelPurchase) }, fromTheModel };
    }

    if (model.isPurchaseStarting())
        return { openingCheckoutText (model.getStartingPurchaseName()), Palette::accent, {}, fromTheModel };

    // A flash has its time even while a job downloads: the job's progress comes back after it.
    if (flashed.message.isNotEmpty())
        return flashed;

    if (const auto& job = model.getJob(); job.isWorking && job.summary.isNotEmpty())
    {
        std::vector<NoticeBar::Action> actions;
        if (job.canCancel)
            actions.push_back (button ("Cancel", &Notices::onCancelJob));
        return { job.summary, Palette::accent, std::move (actions), fromTheModel };
    }

    if (model.getHubUpdate().isUpdating)
        return { "Updating the Hub...", Palette::amber, {}, fromTheModel };

    if (model.getHubUpdate().isOffered())
        return { "VORN AUDIO Hub " + model.getHubUpdate().version + " is ready: it updates in a few seconds and opens again",
                 Palette::amber,
                 { button ("Update the Hub", &Notices::onUpdateHub) },
                 fromTheModel };

    return {};
}

NoticeBar::Action Notices::button (const juce::String& text, std::function<void()> Notices::*callback)
{
    // The member pointer is followed at the click, so a callback set after the notice was made
    // still works, and an empty one does nothing.
    return { text, [weak = juce::WeakReference<Notices> (this), callback] {
                if (auto* notices = weak.get(); notices != nullptr && (notices->*callback))
                    (notices->*callback)();
            } };
}
