#pragma once

#include "hub/HubModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the notice bar shows, worked out again from the model after every change to it (at
    most once per turn of the message loop), and the timed notices ("flashes"). First comes
    the open purchase's notice (with buttons to open the checkout again or to cancel), then
    the one while its checkout is being prepared, then the newest flash until its time is up,
    then a downloading job's progress with its Cancel button, then the newer Hub's offer or,
    while it is being put in place, that it is; else nothing. A flash always reaches the
    status line too, at once. Message thread only. */
class Notices final : private HubModel::Listener,
                      private juce::AsyncUpdater
{
public:
    explicit Notices (HubModel& modelToChange);
    ~Notices() override;

    /** Shows `message` in `colour` with its buttons for `milliseconds`, and puts the same
        text in the status line as a normal message. A newer flash replaces an older one,
        and only the newest one's time clears it. */
    void flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds);

    /** Takes the flash away before its time. */
    void clearFlash();

    /** Brings the bar up to date now rather than on the next turn of the message loop. */
    void updateNow() { handleUpdateNowIfNeeded(); }

    /** The words while the checkout for `productName` is being prepared. */
    static juce::String openingCheckoutText (const juce::String& productName);

    /** The open purchase notice's two buttons, the Hub offer's one and the job's Cancel. */
    std::function<void()> onOpenCheckout, onCancelPurchase, onUpdateHub, onCancelJob;

private:
    HubModel& model;
    HubModel::Notice flashed;
    int generation = 0;

    void catalogReplaced() override { triggerAsyncUpdate(); }
    void productsChanged() override { triggerAsyncUpdate(); }
    void jobChanged() override { triggerAsyncUpdate(); }
    void accountChanged() override { triggerAsyncUpdate(); }
    void purchaseChanged() override { triggerAsyncUpdate(); }
    void hubUpdateChanged() override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    HubModel::Notice noticeNow();
    /** A button that reaches its callback through a weak reference: a notice outlives nothing. */
    NoticeBar::Action button (const juce::String& text, std::function<void()> Notices::*callback);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Notices)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Notices)
};
