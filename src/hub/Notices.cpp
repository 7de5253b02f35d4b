#include "hub/Notices.h"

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

void Notices::update()
{
    model.setNotice (flashed);
}
