#pragma once

#include <functional>

/** Work shared out over several threads. */
namespace SideBySide
{
/** Runs `lane` on the calling thread and on `extraThreads` more beside it, and waits until
    every one has returned. When the system can't start one of them (no threads or memory
    left), `onRefused` runs at once and no more are started: it must make the lanes that
    did start end soon, and the calling thread's lane runs all the same, so it sees that
    too. False when a thread was refused. */
bool run (int extraThreads, const std::function<void()>& lane, const std::function<void()>& onRefused);
}
