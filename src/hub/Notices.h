#pragma once

#include "hub/HubModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The notice bar's flow: a timed notice ("flash") that also becomes the status line, and
    what the bar shows from it. A newer flash replaces an older one, and only the newest
    one's time clears the bar. Message thread only. */
class Notices final
{
public:
    explicit Notices (HubModel& modelToChange);
    ~Notices();

    /** Shows `message` in `colour` with its buttons for `milliseconds`, and puts the same
        text in the status line as a normal message. */
    void flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds);

    /** Takes the flash away before its time. */
    void clearFlash();

private:
    HubModel& model;
    HubModel::Notice flashed;
    int generation = 0;

    /** Puts in the bar what it should show now: the flash, or nothing. */
    void update();

    JUCE_DECLARE_WEAK_REFERENCEABLE (Notices)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Notices)
};
