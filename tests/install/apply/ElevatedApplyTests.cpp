/*
 * Runs applyElevated against a shell script in place of pkexec, so that an open prompt, a
 * dismissed one and a finished step can be staged without real privileges. Each test builds an
 * ElevatedLaunch from a private folder, a program and the script, then compares the returned error
 * with the expected text. Both tests also require that no job-* file stays behind in the private
 * folder, whichever way the call ended.
 */
#include "install/apply/ElevatedApply.h"

#include "install/apply/ElevationResult.h"
#include "install/JobTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace
{
/** A stand-in for pkexec, written as a script: `body` runs with the real one's arguments
    ("--disable-internal-agent PROGRAM --apply JOB_FILE"); it notes its process id first. */
juce::File standInPkexec (const TempFolder& temp, const juce::String& body)
{
    // The shell writes its own process id ($$) before the body runs. A body that starts with exec
    // keeps that id, so for "exec sleep 30" the noted id is that of the sleep itself.
    const auto script = temp.write ("pkexec", "#!/bin/sh\necho $$ > '" + (temp / "pid").getFullPathName() + "'\n" + body + "\n");
    script.setExecutePermission (true);
    return script;
}

const std::vector<JobEntry> oneRemoval { { "remove", "corvale-one", "", "Corvale One.vst3", "", "", "", {} } };
}

TEST (ElevatedApply, ClosingWhileThePasswordPromptIsOpenWithdrawsItAtOnce)
{
    TempFolder temp;
    // The prompt stays open until someone answers it, which no one does here.
    const ElevatedLaunch launch { temp / "private", juce::File ("/bin/true"), standInPkexec (temp, "exec sleep 30").getFullPathName() };
    StopSignal closing;
    juce::String result;
    std::thread step ([&] { result = applyElevated (oneRemoval, launch, closing).error; });

    // Waits at most 400 * 5 ms = 2 s for the noted id, so that closing is raised while the prompt
    // is open and not before it started.
    for (int i = 0; i < 400 && (temp / "pid").loadFileAsString().trim().isEmpty(); ++i)
        juce::Thread::sleep (5);
    const auto pid = (temp / "pid").loadFileAsString().trim().getIntValue();
    const auto closedAt = juce::Time::getMillisecondCounter();
    closing.raise();
    // The thread writes result, so it may be read only after the join.
    step.join();
    ASSERT_GT (pid, 0) << "the prompt never opened";
    EXPECT_LT (juce::Time::getMillisecondCounter() - closedAt, 2000u) << "the Hub doesn't wait for an answer";
    EXPECT_EQ (result, JobTexts::closing);
    // Signal 0 delivers nothing and just asks whether the process exists. A killed child that
    // nobody waited for would still count as existing.
    EXPECT_NE (::kill (pid, 0), 0) << "the prompt was withdrawn";
    EXPECT_TRUE ((temp / "private").findChildFiles (juce::File::findFiles, false, "job-*").isEmpty())
        << "nothing is left for a step that never runs";
}

TEST (ElevatedApply, AnAnswerBeforeTheHubClosesIsTheResult)
{
    struct Case
    {
        const char* what;
        juce::String body;
        juce::String expected;
        bool withoutPermission = false;
    };
    // $4 is the job file's path, and ${4%.json}.result swaps its ending, so job-1.json gives
    // job-1.result. The second case exits with 1 and still expects the text from that file.
    const std::vector<Case> cases {
        { "prompt dismissed", "exit 126", ElevationResult::declinedText, true },
        { "the step ran and wrote its result", "printf 'Couldn'\\''t copy it' > \"${4%.json}.result\"; exit 1", "Couldn't copy it" },
        { "the step ran: every entry applied", "printf ok > \"${4%.json}.result\"", "" },
    };
    for (const auto& c : cases)
    {
        TempFolder temp;
        const ElevatedLaunch launch { temp / "private", juce::File ("/bin/true"), standInPkexec (temp, c.body).getFullPathName() };
        StopSignal neverClosing;
        const auto applied = applyElevated (oneRemoval, launch, neverClosing);
        EXPECT_EQ (applied.error, c.expected) << c.what;
        EXPECT_EQ (applied.withoutPermission, c.withoutPermission) << c.what;
        EXPECT_TRUE ((temp / "private").findChildFiles (juce::File::findFiles, false, "job-*").isEmpty()) << c.what;
    }
}
