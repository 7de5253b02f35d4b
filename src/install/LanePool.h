#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The threads an install's work is shared out over: the engine's downloads run their
    lanes on it, and so does each package's unpacking inside a download lane.

    A lane takes the next piece of work until none is left, so it doesn't matter how many
    lanes run. The caller always runs one lane itself and the pool's free threads join in
    as helpers; a helper that hasn't started by the time the caller's lane returns is taken
    back. So work inside work never waits for a thread the outer work holds, and a pool
    the system gave no threads (none left) still does all of it, on the caller. */
class LanePool
{
public:
    /** Starts `threads` threads named "Hub installer lane". */
    explicit LanePool (int threads);

    /** Runs `lane` on the calling thread and on up to `helpers` of the pool's threads as
        they come free, and returns once every lane that started has returned. Any thread,
        the pool's own included. */
    void run (int helpers, const std::function<void()>& lane);

private:
    juce::ThreadPool pool;

    JUCE_DECLARE_NON_COPYABLE (LanePool)
};
