#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** A flag that work checks between steps and that pauses wait on, so raising it ends a
    pause at once instead of at the end of its sleep. Any thread. */
class StopSignal
{
public:
    void raise() noexcept
    {
        raised = true;
        event.signal();
    }

    void reset() noexcept
    {
        raised = false;
        event.reset();
    }

    bool isRaised() const noexcept { return raised; }

    /** Waits up to `milliseconds`, or less once raised; true when it was raised. */
    bool waitFor (int milliseconds) const
    {
        return raised || event.wait (milliseconds) || raised;
    }

private:
    std::atomic<bool> raised { false };
    juce::WaitableEvent event { true };  // stays signalled until reset
};

/** For work that may be handed no signal (null): then it is never told to stop. */
namespace StopSignals
{
inline bool isRaised (const StopSignal* stop) noexcept
{
    return stop != nullptr && stop->isRaised();
}

/** Waits `milliseconds`, less once `stop` is raised; true when it was. */
inline bool pause (const StopSignal* stop, int milliseconds)
{
    if (stop != nullptr)
        return stop->waitFor (milliseconds);
    juce::Thread::sleep (milliseconds);
    return false;
}
}
