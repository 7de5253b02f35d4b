/*
 * Checks that a named hold in a temp folder keeps the clean-up away from that job's files, and
 * that a second holder waits for the first. One test tidies the same folder twice, with the holds
 * taken and then released. The other runs the blocking call on its own thread, so that the test
 * thread can release the hold or raise the stop signal meanwhile.
 */
#include "install/TempFolderLocks.h"

#include "install/download/PartialDownloads.h"
#include "platform/FileModes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Sorted because the order a folder is read in is not fixed; one joined string then shows missing
// and surplus entries alike.
juce::String entriesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
        names.add (file.getRelativePathFrom (folder));
    names.sort (false);
    return names.joinIntoString (" ");
}
}

TEST (TempFolderLocks, TheCleanUpLeavesWhatARunningHubHolds)
{
    const auto now = juce::Time::getCurrentTime();
    TempFolder temp;
    temp.write ("corvale-one/unpacked/x", "");  // a job's work folder
    temp.write ("job-7.json", "[]");            // the same job's apply step
    temp.write ("job-7.result", "ok");
    temp.write ("marlow/package.zip", "left by a Hub that died");
    temp.write ("job-8.json", "[]");
    temp.write (".gone.lock", "");
    auto work = TempFolderLocks::tryToHold (temp.get(), "corvale-one");
    auto job = TempFolderLocks::tryToHold (temp.get(), TempFolderLocks::holdNameOf (temp / "job-7.json"));
    ASSERT_TRUE (work.has_value() && job.has_value());

    PartialDownloads::tidy (temp.get(), now);
    // The lock file nobody holds goes too, while those of the two live holds stay.
    EXPECT_EQ (entriesBelow (temp.get()),
               ".corvale-one.lock .job-7.lock corvale-one corvale-one/unpacked corvale-one/unpacked/x job-7.json job-7.result");

    work.reset();
    job.reset();
    PartialDownloads::tidy (temp.get(), now);
    EXPECT_FALSE (temp.get().exists()) << "everything goes once nobody holds it";
}

TEST (TempFolderLocks, AHoldWaitsForTheOtherHolderAndSaysSoOnce)
{
    TempFolder root;
    const auto temp = root / "cache/TevAudioHub";
    auto other = TempFolderLocks::tryToHold (temp, "hub");
    ASSERT_TRUE (other.has_value());
    EXPECT_EQ (FileModes::getMode (temp), 0700) << "a temp folder made for it is private";
    EXPECT_EQ (TempFolderLocks::holdNameOf (temp.getChildFile ("job-1.result")), "job-1");

    std::atomic<int> said { 0 };
    std::atomic<bool> held { false };
    StopSignal stop;
    std::thread waiting ([&] { held = TempFolderLocks::hold (temp, "hub", &stop, [&] { ++said; }).has_value(); });
    juce::Thread::sleep (300);
    EXPECT_FALSE (held);
    other.reset();
    waiting.join();
    EXPECT_TRUE (held);
    EXPECT_EQ (said, 1);

    // Told to stop while it waits: nothing.
    other = TempFolderLocks::tryToHold (temp, "hub");
    // held is still true from the first round, so the false at the end must come from this call.
    std::thread stopped ([&] { held = TempFolderLocks::hold (temp, "hub", &stop, {}).has_value(); });
    juce::Thread::sleep (200);
    stop.raise();
    stopped.join();
    EXPECT_FALSE (held);
}
