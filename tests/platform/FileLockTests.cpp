/*
 * Checks that a file lock has one holder at a time and is free again once the holder lets go,
 * deletes the file or dies. The second test works with real processes, whose start and end take a
 * moment, so it polls with becomes().
 */
#include "platform/FileLock.h"

#include "platform/FileModes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Waits up to 100 times 50 ms, about 5 s, and asks once more at the end.
bool becomes (bool wanted, const std::function<bool()>& condition)
{
    for (int i = 0; i < 100 && condition() != wanted; ++i)
        juce::Thread::sleep (50);
    return condition() == wanted;
}
}

TEST (FileLock, OneHolderAtATimeAndTheFileMayGoWhileHeld)
{
    TempFolder folder;
    const auto file = folder / ".work.lock";

    auto first = FileLock::tryToTake (file);
    ASSERT_TRUE (first.has_value());
    EXPECT_EQ (FileModes::getMode (file), 0600);
    EXPECT_FALSE (FileLock::tryToTake (file).has_value()) << "held, also within one process";

    first.reset();
    auto second = FileLock::tryToTake (file);
    ASSERT_TRUE (second.has_value()) << "free once let go";

    second->releaseAndDelete();
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (FileLock::tryToTake (file).has_value()) << "a new file is the lock now";
    EXPECT_FALSE (FileLock::tryToTake (folder / "missing/.work.lock").has_value()) << "no file, no lock";
}

TEST (FileLock, AHolderThatDiesLetsGoAndStartedProgramsKeepNothing)
{
    TempFolder folder;
    const auto file = folder / ".work.lock";
    // Asking takes the lock for a moment; the temporary result lets it go again at once.
    const auto isFree = [&file] { return FileLock::tryToTake (file).has_value(); };

    // Another process takes it with the system's own tool, then is killed.
    juce::ChildProcess other;
    // Each exec replaces the shell instead of starting a child, so the process that kill() ends is
    // the one with descriptor 9 open.
    ASSERT_TRUE (other.start (juce::StringArray { "/bin/sh", "-c", "exec 9>\"$0\" && flock -n 9 && exec sleep 60", file.getFullPathName() }));
    ASSERT_TRUE (becomes (false, isFree)) << "the other process holds it";
    other.kill();
    EXPECT_TRUE (becomes (true, isFree)) << "the system let go when it died";

    // A program started while the lock is held doesn't hold it on.
    auto held = FileLock::tryToTake (file);
    ASSERT_TRUE (held.has_value());
    juce::ChildProcess started;
    ASSERT_TRUE (started.start (juce::StringArray { "/bin/sleep", "60" }));
    held.reset();
    EXPECT_TRUE (becomes (true, isFree)) << "free once the program runs (a moment after its start it may still be a copy of us)";
    started.kill();
}
