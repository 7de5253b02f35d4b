/*
 * Runs the real InstallWorker on scripted steps, so that its order of work, its stopping and its
 * reports can be tested without a network or real plugin folders. A test hands a job to start; the
 * worker calls the steps from its own threads, and the test polls takeProgress until a progress
 * carries the outcome. The script counts and records those calls, in atomics or in lists under its
 * lock. Outcomes and status lines are handed out once, so a test must keep what it takes. The
 * script is declared before the worker, because the steps point into it until the worker is gone.
 */
#include "install/engine/InstallWorker.h"

#include "install/engine/InstallSteps.h"
#include "install/JobTexts.h"
#include "install/TempFolderLocks.h"
#include "support/RefusedThreads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
/** Steps whose downloads a test scripts: each product's download reports half its progress,
    then (for products named in `stallOn`) waits until the test releases it or the worker is
    told to stop, then fails for products named in `failOn`. */
struct ScriptedSteps
{
    // Read by the download threads without the lock, so tests set these before start, or after the
    // outcome of the job before has arrived. The same goes for applyError, shortOfSpaceAt and
    // failOnceStarted.
    juce::StringArray failOn, stallOn;
    // Manual reset: one signal lets all stalled downloads go on, and later ones pass without
    // waiting.
    juce::WaitableEvent release { true };
    std::atomic<int> downloads { 0 }, cleanUps { 0 };
    std::atomic<bool> stalled { false }, sawStop { false };
    juce::CriticalSection lock;
    std::vector<JobEntry> applied;  // under lock
    // Left as it is, this means the apply step succeeded.
    ApplyResult applyError;
    std::atomic<bool> applying { false }, holdApply { false };
    std::atomic<InstallScope> appliedScope { InstallScope::everyone };
    std::vector<std::pair<InstallScope, juce::String>> applyCalls;  // under lock: each apply, with its products
    // Resets itself, so one signal lets one held apply go on.
    juce::WaitableEvent applyGate;
    std::vector<std::vector<SpaceChecks::Need>> spaceAsked;  // under lock
    int shortOfSpaceAt = 0;   // which space question fails, from 1; 0: none
    int failOnceStarted = 0;  // a failing download waits until this many have begun

    /** The places the scripted steps pretend to use. */
    static EnginePlaces places()
    {
        // These paths are just compared, in the space questions; the scripted steps don't touch
        // the disk.
        return { juce::File ("/downloads"),
                 { InstallScope::everyone, { juce::File ("/plugins"), juce::File ("/apps"), {}, {} } },
                 { InstallScope::justMe, { juce::File ("/home/ann/.vst3"), juce::File ("/home/ann/.local/share/vorn-audio"), {}, {} } } };
    }

    // The steps capture this, so the script must stay where it is while a worker uses them. A test
    // may replace single steps before handing them over; holdWorkFolder stays unset here.
    InstallWorker::Steps make()
    {
        InstallWorker::Steps steps;
        steps.download = [this] (const InstallJob&, const Catalog::Product& product,
                                 const PackageDownloadOptions& options) {
            // Counted before anything can block, so a count of 3 means three downloads have begun,
            // not that they have finished.
            ++downloads;
            options.onProgress (0.5f);
            if (stallOn.contains (product.id))
            {
                stalled = true;
                // Wakes every 5 ms to look at the stop signal, so a stalled download ends soon
                // after a cancel, a closing Hub or a failure beside it.
                while (! release.wait (5))
                    if (options.stop->isRaised())
                    {
                        sawStop = true;
                        // The third value marks a download that was stopped; with no error text it
                        // can't be taken for a failure.
                        return PackageDownloadResult { {}, {}, true };
                    }
            }
            if (options.onStatus)
                options.onStatus ("fetched " + product.name);
            // The wait inside is bounded at 400 times 5 ms, about two seconds, so a worker that
            // begins too few downloads makes the test fail instead of hang.
            if (failOn.contains (product.id))
            {
                // Fails once the downloads beside it have begun.
                for (int i = 0; i < 400 && downloads < failOnceStarted; ++i)
                    juce::Thread::sleep (5);
                return PackageDownloadResult { "Couldn't fetch " + product.name, {} };
            }
            return PackageDownloadResult { {}, "/tmp/unpacked/" + product.id };
        };
        steps.apply = [this] (const std::vector<JobEntry>& entries, const InstallPlaces& places, const StopSignal&) {
            const auto where = places.scope;
            // Set before the gate, so a test can wait for the moment the changes begin and act
            // while they are held. It is never cleared: it says whether any apply of this script
            // has begun.
            applying = true;
            appliedScope = where;
            // Waits outside the lock, so a test can still read the lists meanwhile, and for five
            // seconds at most.
            if (holdApply)
                applyGate.wait (5000);
            const juce::ScopedLock scope (lock);
            // Each apply overwrites this list, while applyCalls below grows by one per call. A job
            // that changes things in two scopes is therefore checked through applyCalls.
            applied = entries;
            juce::StringArray ids;
            for (const auto& entry : entries)
                ids.add (entry.product);
            applyCalls.push_back ({ where, ids.joinIntoString (",") });
            return applyError;
        };
        steps.checkSpace = [this] (const std::vector<SpaceChecks::Need>& needs) {
            const juce::ScopedLock scope (lock);
            spaceAsked.push_back (needs);
            // The size after the push is the number of this question. With shortOfSpaceAt at 2,
            // the first call gives 1 and passes, and the second gives 2 and fails; 0 never
            // matches, as the size is at least 1 here.
            return spaceAsked.size() == (size_t) shortOfSpaceAt ? juce::String ("Not enough space") : juce::String();
        };
        steps.cleanUp = [this] { ++cleanUps; };
        return steps;
    }
};

// Builds a job whose numbers the tests can add up: the ids a, b and c get the catalog indexes 10,
// 11 and 12 and package sizes of 1000, 2000 and 3000 bytes. The scope is left at its default, for
// everyone.
InstallJob task (bool install, std::initializer_list<const char*> ids)
{
    InstallJob result;
    result.install = install;
    int index = 0;
    for (auto* id : ids)
    {
        Catalog::Product product;
        product.id = id;
        product.name = juce::String ("Product ") + id;
        product.bundle = juce::String (id) + ".vst3";
        product.version = "1.2.0";
        product.linuxPackage.size = 1000 * (index + 1);
        // The index moves on only here, after the size was worked out from it.
        result.products.push_back ({ 10 + index++, product });
    }
    return result;
}

/** The progress that carries the job's outcome. */
InstallProgress waitForEnd (InstallWorker& worker)
{
    // Gives up after 1000 rounds of 5 ms, about five seconds. Each round takes the progress away
    // from the worker, so a status line that arrives before the outcome is lost to the test.
    for (int i = 0; i < 1000; ++i)
    {
        if (auto progress = worker.takeProgress(); progress.outcome.has_value())
            return progress;
        juce::Thread::sleep (5);
    }
    ADD_FAILURE() << "the job never ended";
    return {};
}

JobOutcome waitForResult (InstallWorker& worker)
{
    // After a timeout the failure is already recorded, and the default outcome lets the test run
    // on to its end.
    return waitForEnd (worker).outcome.value_or (JobOutcome {});
}

// Asks the condition once more after the loop, so a condition that was true must still be true
// when asked again. One that takes something handed out once has to remember having seen it.
bool waitUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && ! condition(); ++i)
        juce::Thread::sleep (5);
    return condition();
}
}

TEST (InstallWorker, AJobThatSucceedsAppliesEveryEntryOnceAndSaysWhat)
{
    ScriptedSteps script;
    InstallWorker worker (ScriptedSteps::places(), script.make());

    ASSERT_TRUE (worker.start (task (true, { "a", "b" })));
    EXPECT_TRUE (worker.isWorking()) << "working from the moment it is handed over";
    const auto end = waitForEnd (worker);
    const auto result = end.outcome.value_or (JobOutcome {});

    EXPECT_EQ (result.end, JobEnd::done);
    EXPECT_FALSE (result.isError());
    EXPECT_EQ (result.text, "Installed 2 products. Rescan plugins in your music software to see the change");
    // The progress that brings the outcome must already say the work is over, or a reader would
    // see a finished job that still runs.
    EXPECT_FALSE (end.isWorking);
    EXPECT_FALSE (worker.isWorking());
    EXPECT_TRUE (end.askedPermission) << "the changes for everyone began";
    const auto after = worker.takeProgress();
    EXPECT_FALSE (after.askedPermission) << "handed out once";
    EXPECT_FALSE (after.outcome.has_value()) << "handed out once";
    // Read right after the outcome arrived, so the clean-up has to be done before the outcome is
    // given out.
    EXPECT_EQ (script.cleanUps, 1);

    const juce::ScopedLock scope (script.lock);
    ASSERT_EQ (script.applied.size(), 2u);
    EXPECT_EQ (script.applied[0].action, "install");
    EXPECT_EQ (script.applied[0].product, "a");
    EXPECT_EQ (script.applied[0].bundle, "a.vst3");
    EXPECT_EQ (script.applied[0].version, "1.2.0");
    EXPECT_EQ (script.applied[1].from, "/tmp/unpacked/b");
}

TEST (InstallWorker, ResultTextsNameOneProductAndRemovalsDownloadNothing)
{
    ScriptedSteps script;
    InstallWorker worker (ScriptedSteps::places(), script.make());

    ASSERT_TRUE (worker.start (task (false, { "a" })));
    const auto result = waitForResult (worker);
    EXPECT_EQ (result.text, "Removed Product a. Rescan plugins in your music software to see the change");
    EXPECT_EQ (script.downloads, 0);
    const juce::ScopedLock scope (script.lock);
    ASSERT_EQ (script.applied.size(), 1u);
    EXPECT_EQ (script.applied[0].action, "remove");
    EXPECT_TRUE (script.applied[0].from.isEmpty());
}

TEST (InstallWorker, AFailureEndsTheDownloadsBesideItChangesNothingAndIsTheResult)
{
    ScriptedSteps script;
    script.failOn = { "b" };
    // Makes b wait until a, b and c have all begun. Without it b could fail before c starts, and
    // the count of 3 below would depend on timing.
    script.failOnceStarted = 3;
    // d and e are named too: if one began by mistake it would stall and be counted.
    script.stallOn = { "a", "c", "d", "e" };
    InstallWorker worker (ScriptedSteps::places(), script.make());

    ASSERT_TRUE (worker.start (task (true, { "a", "b", "c", "d", "e" })));
    const auto end = waitForEnd (worker);
    const auto result = end.outcome.value_or (JobOutcome {});

    EXPECT_EQ (result.end, JobEnd::failed);
    EXPECT_TRUE (result.isError());
    EXPECT_EQ (result.text, "Couldn't fetch Product b");
    EXPECT_EQ (script.downloads, 3) << "the first error ends the job: the two beside it stop, no other begins";
    EXPECT_TRUE (script.sawStop);
    EXPECT_EQ (script.cleanUps, 1) << "what was downloaded is cleaned up";
    EXPECT_FALSE (end.askedPermission) << "no change was started";
    const juce::ScopedLock scope (script.lock);
    EXPECT_TRUE (script.applied.empty());
}

TEST (InstallWorker, TheApplyStepsErrorIsTheResultAndSaysWhetherPermissionWasMissing)
{
    for (const bool withoutPermission : { false, true })
    {
        ScriptedSteps script;
        // The text is the same in both rounds, so the flag alone tells a missing permission from
        // another failure.
        script.applyError = { "Couldn't apply it", withoutPermission };
        InstallWorker worker (ScriptedSteps::places(), script.make());

        ASSERT_TRUE (worker.start (task (true, { "a" })));
        const auto result = waitForResult (worker);
        EXPECT_EQ (result.end, JobEnd::failed);
        EXPECT_EQ (result.text, "Couldn't apply it");
        EXPECT_EQ (result.withoutPermission, withoutPermission);
    }
}

TEST (InstallWorker, DownloadsThreeAtOnceReportsEachAndTakesNoSecondJobMeanwhile)
{
    ScriptedSteps script;
    script.stallOn = { "a", "b", "c", "d" };
    InstallWorker worker (ScriptedSteps::places(), script.make());

    ASSERT_TRUE (worker.start (task (true, { "a", "b", "c", "d" })));
    ASSERT_TRUE (waitUntil ([&] { return script.downloads == 3; }));
    // Gives a fourth download time to begin if the limit didn't hold. It also lets the third
    // report its half, as a download is counted before it reports.
    juce::Thread::sleep (50);
    EXPECT_EQ (script.downloads, 3) << "three at a time, the fourth waits";

    const auto progress = worker.takeProgress();
    EXPECT_TRUE (progress.isWorking);
    ASSERT_EQ (progress.products.size(), 3u);
    for (const auto& product : progress.products)
    {
        // A range rather than one index per place, so the check doesn't rest on the order of the
        // running downloads.
        EXPECT_GE (product.catalogIndex, 10);
        EXPECT_LE (product.catalogIndex, 12);
        EXPECT_FLOAT_EQ (product.value, 0.5f);
    }
    EXPECT_EQ (progress.productsDone, 0);
    EXPECT_EQ (progress.productCount, 4);
    // 1000 + 2000 + 3000 + 4000, with the fourth counted although it hasn't begun.
    EXPECT_EQ (progress.totalBytes, 10000);
    // 500 + 1000 + 1500 bytes.
    EXPECT_EQ (progress.doneBytes, 3000) << "half of each of the first three";
    EXPECT_FALSE (worker.start (task (true, { "e" }))) << "one job at a time";

    // The event stays signalled, so d passes too when its turn comes, although it is named in
    // stallOn.
    script.release.signal();
    EXPECT_FALSE (waitForResult (worker).isError());
    EXPECT_EQ (script.downloads, 4);
    EXPECT_TRUE (worker.takeProgress().products.empty());
    {
        // Held in a block of its own: the apply of the next job needs this lock, and would wait
        // for it until the test gave up.
        const juce::ScopedLock scope (script.lock);
        ASSERT_EQ (script.applied.size(), 4u);
        // The downloads may finish in any order, but the entries must follow the job.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (script.applied[i].product, juce::String::charToString ((juce::juce_wchar) ('a' + i))) << "in the job's order";
    }

    EXPECT_TRUE (worker.start (task (true, { "e" }))) << "free again once the result is out";
    EXPECT_FALSE (waitForResult (worker).isError());
}

TEST (InstallWorker, AClosingHubEndsTheDownloadAndStartsNoChange)
{
    ScriptedSteps script;
    script.stallOn = { "a", "b", "c", "d" };
    InstallWorker worker (ScriptedSteps::places(), script.make());

    ASSERT_TRUE (worker.start (task (true, { "a", "b", "c", "d" })));
    ASSERT_TRUE (waitUntil ([&] { return script.downloads == 3; }));

    // The time is in milliseconds. The checks below read the outcome without waiting, so the
    // worker has to be finished with the job when stop returns.
    worker.stop (10000);
    EXPECT_TRUE (script.sawStop) << "the stalled download was told to end";
    EXPECT_EQ (script.downloads, 3) << "the next product isn't fetched";
    EXPECT_EQ (script.cleanUps, 1);

    const auto result = worker.takeProgress().outcome;
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (result->end, JobEnd::stopped);
    EXPECT_TRUE (result->isError());
    EXPECT_EQ (result->text, "The Hub is closing");
    const juce::ScopedLock scope (script.lock);
    EXPECT_TRUE (script.applied.empty());
}

TEST (InstallWorker, AClosingHubLetsGoOfTheAdministratorStepAndLeavesItsFiles)
{
    ScriptedSteps script;
    auto steps = script.make();
    // Declared before the worker, like the script, because the replaced step writes to it from the
    // worker's thread.
    std::atomic<bool> waitingForTheStep { false };
    // The administrator's step, waiting for its password prompt until the Hub closes.
    steps.apply = [&] (const std::vector<JobEntry>&, const InstallPlaces&, const StopSignal& closing) {
        waitingForTheStep = true;
        // waitFor gives true as soon as the signal is raised. Should 30 seconds pass without it,
        // the empty text would count as success and the checks below would fail.
        return ApplyResult { closing.waitFor (30000) ? JobTexts::closing : juce::String() };
    };
    InstallWorker worker (ScriptedSteps::places(), std::move (steps));

    ASSERT_TRUE (worker.start (task (true, { "a" })));
    ASSERT_TRUE (waitUntil ([&] { return waitingForTheStep.load(); }));
    const auto closedAt = juce::Time::getMillisecondCounter();
    worker.stop (10000);
    // The difference of two unsigned counters stays right even when the counter wraps round
    // between them.
    EXPECT_LT (juce::Time::getMillisecondCounter() - closedAt, 2000u) << "the thread ends on its own, long before it would be killed";

    const auto result = worker.takeProgress().outcome;
    ASSERT_TRUE (result.has_value());
    // The apply step returned a text, yet the end is stopped and not failed: the closing Hub
    // decides.
    EXPECT_EQ (result->end, JobEnd::stopped);
    EXPECT_EQ (result->text, JobTexts::closing);
    EXPECT_EQ (script.cleanUps, 0) << "the step may still read what was downloaded";
}

TEST (InstallWorker, ACancelWhileDownloadingChangesNothingAndOneWhileApplyingIsIgnored)
{
    ScriptedSteps script;
    script.stallOn = { "a" };
    InstallWorker worker (ScriptedSteps::places(), script.make());

    ASSERT_TRUE (worker.start (task (true, { "a", "b" })));
    // Two things have to come together, as both downloads run side by side: a has stalled at its
    // half, and b has finished.
    ASSERT_TRUE (waitUntil ([&] { return script.stalled.load() && worker.takeProgress().productsDone == 1; }));
    const auto progress = worker.takeProgress();
    EXPECT_TRUE (progress.isDownloading);
    EXPECT_EQ (progress.productCount, 2);
    EXPECT_EQ (progress.totalBytes, 3000);
    // 500 of the 1000 bytes of a, and the 2000 of b.
    EXPECT_EQ (progress.doneBytes, 2500) << "half of the first package and all of the second";

    worker.cancel();
    // The worker may already be done when this is taken, and then the outcome is in it. As it is
    // handed out once, the line that sets the result must look here first; waiting for a second
    // one would run into the timeout.
    const auto afterCancel = worker.takeProgress();
    EXPECT_FALSE (afterCancel.isDownloading) << "Cancel is offered once";
    const auto result = afterCancel.outcome.has_value() ? *afterCancel.outcome : waitForResult (worker);
    EXPECT_EQ (result.end, JobEnd::cancelled);
    EXPECT_EQ (result.text, "Cancelled: nothing was changed");
    EXPECT_FALSE (result.isError());
    EXPECT_TRUE (script.sawStop);
    EXPECT_EQ (script.downloads, 2);
    EXPECT_EQ (script.cleanUps, 1);
    // Has to be checked before the next job, whose apply sets the flag for good.
    EXPECT_FALSE (script.applying);

    // Once the changes are being made they finish.
    script.stallOn = {};
    script.holdApply = true;
    ASSERT_TRUE (worker.start (task (true, { "c" })));
    // From here on the apply is held at its gate, so the cancel surely comes after the changes
    // have begun.
    ASSERT_TRUE (waitUntil ([&] { return script.applying.load(); }));
    worker.cancel();
    const auto applying = worker.takeProgress();
    EXPECT_FALSE (applying.isDownloading);
    // No progress was taken since this job started, so the line from its download is still there
    // to be handed out.
    EXPECT_EQ (applying.statusLine, std::optional<juce::String> ("fetched Product c")) << "the download's status line";
    EXPECT_FALSE (worker.takeProgress().statusLine.has_value()) << "handed out once";
    script.applyGate.signal();
    EXPECT_EQ (waitForResult (worker).text, "Installed Product c. Rescan plugins in your music software to see the change");
}

TEST (InstallWorker, APauseOfTheDownloadEndsTheMomentTheJobIsCancelledOrTheHubCloses)
{
    for (const bool closes : { false, true })
    {
        ScriptedSteps script;
        auto steps = script.make();
        std::atomic<bool> pausing { false };
        // A download waiting before its next try, as a fetch does after a broken transfer.
        steps.download = [&] (const InstallJob&, const Catalog::Product&, const PackageDownloadOptions& options) {
            pausing = true;
            // Returns true the moment the stop signal is raised, which marks the download as
            // stopped. A signal that didn't wake the wait would cost 30 seconds, far over the one
            // second allowed below.
            return PackageDownloadResult { {}, {}, options.stop->waitFor (30000) };
        };
        InstallWorker worker (ScriptedSteps::places(), std::move (steps));

        ASSERT_TRUE (worker.start (task (true, { "a" })));
        ASSERT_TRUE (waitUntil ([&] { return pausing.load(); }));
        const auto stoppedAt = juce::Time::getMillisecondCounter();
        if (closes)
            worker.stop (10000);
        else
            worker.cancel();
        // After stop the outcome is there at once; cancel returns while the job may still be
        // ending, so its outcome has to be waited for.
        const auto end = closes ? worker.takeProgress().outcome.value_or (JobOutcome {}) : waitForResult (worker);
        EXPECT_LT (juce::Time::getMillisecondCounter() - stoppedAt, 1000u) << "closes: " << closes;
        EXPECT_EQ (end.end, closes ? JobEnd::stopped : JobEnd::cancelled);
    }
}

TEST (InstallWorker, SpaceIsAskedForBeforeTheFirstByteAndBeforeTheChanges)
{
    {
        ScriptedSteps script;
        // The first question comes before the downloads and has one need per product.
        script.shortOfSpaceAt = 1;
        InstallWorker worker (ScriptedSteps::places(), script.make());
        ASSERT_TRUE (worker.start (task (true, { "a", "b" })));
        const auto result = waitForResult (worker);
        EXPECT_EQ (result.text, "Not enough space");
        EXPECT_TRUE (result.isError());
        EXPECT_EQ (script.downloads, 0) << "not a byte fetched";

        const juce::ScopedLock scope (script.lock);
        ASSERT_EQ (script.spaceAsked.size(), 1u);
        const auto& downloads = script.spaceAsked[0];
        ASSERT_EQ (downloads.size(), 2u);
        EXPECT_EQ (downloads[1].name, "Product b");
        EXPECT_EQ (downloads[1].bytes, 2000) << "the catalog's size";
        EXPECT_EQ (downloads[1].folder, juce::File ("/downloads"));
    }
    {
        ScriptedSteps script;
        // The second question comes after the download and before the changes, and is about the
        // folders the products go to.
        script.shortOfSpaceAt = 2;
        InstallWorker worker (ScriptedSteps::places(), script.make());
        ASSERT_TRUE (worker.start (task (true, { "a" })));
        EXPECT_EQ (waitForResult (worker).text, "Not enough space");
        EXPECT_EQ (script.downloads, 1);
        EXPECT_FALSE (script.applying) << "nothing placed";

        const juce::ScopedLock scope (script.lock);
        ASSERT_EQ (script.spaceAsked.size(), 2u);
        ASSERT_EQ (script.spaceAsked[1].size(), 1u);
        EXPECT_EQ (script.spaceAsked[1][0].folder, juce::File ("/plugins")) << "a bundle goes to the plugin folder";
    }
}

TEST (InstallWorker, TheUsersOwnChangesComeFirstThenThoseForEveryoneInOneStep)
{
    ScriptedSteps script;
    InstallWorker worker (ScriptedSteps::places(), script.make());

    auto job = task (true, { "a", "b", "c" });
    // b alone is moved to the user's own scope. It stands between a and c, so the worker has to
    // regroup the job and can't just split it in two.
    job.products[1].scope = InstallScope::justMe;
    ASSERT_TRUE (worker.start (job));
    EXPECT_FALSE (waitForResult (worker).isError());
    {
        const juce::ScopedLock scope (script.lock);
        const std::vector<std::pair<InstallScope, juce::String>> expected { { InstallScope::justMe, "b" }, { InstallScope::everyone, "a,c" } };
        EXPECT_EQ (script.applyCalls, expected);
        // Cleared so that the removal's calls are compared on their own; the list would otherwise
        // still hold the two from the install.
        script.applyCalls.clear();
    }

    // A removal of a copy of the user's own that hides one for everyone takes both.
    auto removal = task (false, { "a" });
    removal.products[0].scope = InstallScope::justMe;
    // One product then leads to two applies, the user's own first.
    removal.products[0].alsoForEveryone = true;
    ASSERT_TRUE (worker.start (removal));
    EXPECT_FALSE (waitForResult (worker).isError());
    const juce::ScopedLock scope (script.lock);
    const std::vector<std::pair<InstallScope, juce::String>> expected { { InstallScope::justMe, "a" }, { InstallScope::everyone, "a" } };
    EXPECT_EQ (script.applyCalls, expected);
}

TEST (InstallWorker, EachWorkFolderIsHeldFromBeforeItsDownloadUntilTheChangesAreMade)
{
    // The real step, on a temp folder in which another Hub holds "b"'s work folder.
    TempFolder temp;
    // Holds the folder until the optional is reset, as another running Hub would.
    auto otherHub = TempFolderLocks::tryToHold (temp.get(), "b");
    ASSERT_TRUE (otherHub.has_value());

    ScriptedSteps script;
    script.stallOn = { "a" };
    auto steps = script.make();
    // Takes this one step from the real set, working on the temp folder; the others stay scripted.
    steps.holdWorkFolder = InstallSteps::make (EnginePlaces { temp.get() }, {}, true, {}).holdWorkFolder;
    std::atomic<int> heldWhileApplying { 0 }, heldAtCleanUp { 0 };
    // Counts the folders that can't be held. A lock it does get is let go at the end of the same
    // expression, so asking changes nothing for the worker.
    const auto countHeld = [&temp] {
        int held = 0;
        for (auto* id : { "a", "b" })
            held += TempFolderLocks::tryToHold (temp.get(), id).has_value() ? 0 : 1;
        return held;
    };
    steps.apply = [&] (const std::vector<JobEntry>&, const InstallPlaces&, const StopSignal&) {
        // Counted on the worker's side, inside the step, as the folders may be free again by the
        // time the test sees the outcome.
        heldWhileApplying = countHeld();
        return ApplyResult();
    };
    steps.cleanUp = [&] { heldAtCleanUp = countHeld(); };
    InstallWorker worker (ScriptedSteps::places(), std::move (steps));

    ASSERT_TRUE (worker.start (task (true, { "a", "b" })));
    ASSERT_TRUE (waitUntil ([&] { return script.stalled.load(); }));
    // Time for b to begin its download if the held folder didn't stop it.
    juce::Thread::sleep (300);
    EXPECT_EQ (script.downloads, 1) << "b waits for the other Hub";
    EXPECT_EQ (worker.takeProgress().statusLine, std::optional<juce::String> ("Waiting for another VORN AUDIO Hub to finish with Product b..."));

    // Frees b's folder, which the worker is waiting for; the signal after it lets a finish. The
    // job needs both to end.
    otherHub.reset();
    script.release.signal();
    const auto result = waitForResult (worker);
    EXPECT_FALSE (result.isError()) << result.text;
    EXPECT_EQ (heldWhileApplying, 2) << "both folders are the job's until its changes are made";
    EXPECT_EQ (heldAtCleanUp, 0) << "and free for its own clean-up";

    // Held by another Hub for good: a cancel ends the wait, and nothing is downloaded.
    otherHub = TempFolderLocks::tryToHold (temp.get(), "c");
    ASSERT_TRUE (otherHub.has_value());
    ASSERT_TRUE (worker.start (task (true, { "c" })));
    bool saysItWaits = false;
    // The status line is handed out once, and waitUntil asks again after the condition came true.
    // The flag remembers the line, so that second asking doesn't undo it.
    ASSERT_TRUE (waitUntil ([&] { return saysItWaits = saysItWaits || worker.takeProgress().statusLine.has_value(); }));
    worker.cancel();
    EXPECT_EQ (waitForResult (worker).text, JobTexts::cancelled);
    // The two are a and b from the first job; c added none.
    EXPECT_EQ (script.downloads, 2);
}

TEST (InstallWorker, DownloadThreadsTheSystemRefusesLeaveTheJobToTheWorkersOwnThread)
{
    ScriptedSteps script;
    auto steps = script.make();
    std::atomic<bool> refuses { false };
    // Asked on the worker's thread just before the downloads begin.
    steps.checkSpace = [&refuses] (const std::vector<SpaceChecks::Need>&) {
        // The refusal holds for the thread that asks for it, so it has to be made here, where the
        // worker's own thread is running, and not in the test.
        refuses = refuseNewThreadsOnThisThread();
        return juce::String();
    };
    InstallWorker worker (ScriptedSteps::places(), std::move (steps));

    ASSERT_TRUE (worker.start (task (true, { "a", "b", "c" })));
    const auto result = waitForResult (worker);
    // Known only after the job has run, as the attempt is made inside it. If threads couldn't be
    // refused, the checks below would pass without showing anything.
    if (! refuses)
        GTEST_SKIP() << "this system can't be made to refuse threads";
    EXPECT_FALSE (result.isError()) << result.text;
    EXPECT_EQ (script.downloads, 3) << "one after another";
    EXPECT_EQ (script.cleanUps, 1);
}
