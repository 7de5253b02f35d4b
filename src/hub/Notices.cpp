#include "hub/Notices.h"

#include "views/look/Palette.h"

Notices::Notices (HubModel& modelToChange) : model (modelToChange)
{
}

Notices::~Notices()
{
    masterReference.clear();
}

void Notices::flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds)
{
    flashed = { message, colour, std::move (actions) };
    const int thisFlash = ++generation;
    model.setStatus (message, false);
    update();

    juce::Timer::callAfterDelay (milliseconds, [weak = juce::WeakReference<Notices> (this), thisFlash] {
        if (auto* notices = weak.get(); notices != nullptr && notices->generation == thisFlash)
            notices->clearFlash();
    });
}

void Notices::clearFlash()
{
    if (flashed.message.isEmpty())
        return;
    flashed = {};
    update();
}

void Notices::show (const juce::String& message, juce::Colour colour)
{
    model.setNotice ({ message, colour, {} });
}

void Notices::update()
{
    if (const auto& purchase = model.getPurchase())
    {
        auto message = "Finish buying " + purchase->name + " in your browser. The Hub carries on by itself once it's paid";
        if (model.getStorefront().simulated)
            message << " (the test shop: nothing is charged)";

        // The buttons reach back through a weak reference: a notice outlives nothing.
        const auto weak = juce::WeakReference<Notices> (this);
        model.setNotice ({ message, Palette::accent, { { "Open the checkout", [weak] { if (weak != nullptr && weak->onOpenCheckout) weak->onOpenCheckout(); } }, { "Cancel", [weak] { if (weak != nullptr && weak->onCancelPurchase) weak->onCancelPurchase(); } } } });
        return;
    }

    // While a checkout is being prepared its notice stays as it is.
    if (model.isPurchaseStarting())
        return;

    // A flash has its time even while a job downloads: the job's progress comes back after it.
    if (flashed.message.isNotEmpty())
    {
        model.setNotice (flashed);
        return;
    }

    if (const auto& job = model.getJob(); job.isWorking && job.summary.isNotEmpty())
    {
        std::vector<NoticeBar::Action> actions;
        if (job.canCancel)
            actions.push_back ({ "Cancel", [weak = juce::WeakReference<Notices> (this)] { if (weak != nullptr && weak->onCancelJob) weak->onCancelJob(); } });
        model.setNotice ({ job.summary, Palette::accent, std::move (actions) });
        return;
    }

    if (model.getHubUpdate().isOffered())
    {
        const auto weak = juce::WeakReference<Notices> (this);
        model.setNotice ({ "VORN AUDIO Hub " + model.getHubUpdate().version + " is ready: it updates in a few seconds and opens again",
                           Palette::amber,
                           { { "Update the Hub", [weak] { if (weak != nullptr && weak->onUpdateHub) weak->onUpdateHub(); } } } });
        return;
    }

    model.setNotice ({});
}
