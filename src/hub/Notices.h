#pragma once

#include "hub/HubModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the notice bar shows, and the timed notices ("flashes"). A purchase waiting in the
    browser keeps its notice in the bar (with buttons to open the checkout again or to
    cancel); otherwise the newest flash shows until its time is up, and after it the offer
    of a newer Hub. A flash always reaches the status line too. Message thread only. */
class Notices final
{
public:
    explicit Notices (HubModel& modelToChange);
    ~Notices();

    /** Shows `message` in `colour` with its buttons for `milliseconds`, and puts the same
        text in the status line as a normal message. A newer flash replaces an older one,
        and only the newest one's time clears it. */
    void flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds);

    /** Takes the flash away before its time. */
    void clearFlash();

    /** Shows a notice that stays until the bar is worked out again (`update`), such as the
        one while a checkout is being prepared. */
    void show (const juce::String& message, juce::Colour colour);

    /** Works out again what the bar shows: the open purchase's notice, else (unless a
        checkout is being prepared, whose notice stays) the flash while its time lasts, else
        a downloading job's progress with its Cancel button, else the newer Hub's offer,
        else nothing. */
    void update();

    /** The open purchase notice's two buttons, the Hub offer's one and the job's Cancel. */
    std::function<void()> onOpenCheckout, onCancelPurchase, onUpdateHub, onCancelJob;

private:
    HubModel& model;
    HubModel::Notice flashed;
    int generation = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Notices)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Notices)
};
