/*
 * Runs install, update, remove and go-back requests through an InstallFlow whose download and
 * apply steps are replaced by lambdas, so nothing is fetched and no permission is really asked
 * for. A request passes through a recorded question into a job on a worker thread, and finishJob()
 * polls until the flow has reported its end. The tests then read the status line, notice and
 * installed copies from the model, which learns of the files the apply step wrote or deleted under
 * the fixture's folder. Products are named by catalog index: 0 is Alpha ("a"), 1 is Bravo ("b")
 * and 2 is Charlie ("c").
 */
#include "hub/InstallFlow.h"
#include "install/apply/ElevationResult.h"

#include "hub/HubFixture.h"

#include <gtest/gtest.h>

namespace
{
/** The install flow of a test-mode Hub over the fixture's catalog. Its downloads succeed at
    once (or wait while `holdDownloads` is set), and its apply step puts the bundles on the
    fixture's disk or takes them away; questions are recorded and answered with `answer`. */
struct InstallFlowTest : ::testing::Test
{
    HubFixture hub;
    juce::StringArray asked;  // "title | message" of every question and warning, in order
    // While false, the confirmation callback is never run, which is how a cancel looks to the
    // flow. It is read at the moment of each question, so a test can change it between two
    // requests.
    bool answer = true;
    // Read through a callback each time the flow asks, so a test can set it after SetUp() has
    // built the flow.
    juce::String openMusicSoftware;
    // Atomic because the test thread clears it while the worker's download step is looping on it.
    std::atomic<bool> holdDownloads { false };
    // Set it before starting a job, since the worker reads it without a lock. It affects only jobs
    // for everyone.
    bool everyoneRefused = false;  // the administrator's permission is refused
    // Holds one element per job that got through the apply step; a refused job returns before it
    // is added.
    std::vector<std::vector<JobEntry>> appliedJobs;  // read after the job, written by the worker
    std::unique_ptr<InstallFlow> flow;

    void SetUp() override
    {
        // The catalog comes first, so a test can request products by index from its first line.
        hub.catalogFlow.load();

        InstallWorker::Steps steps;
        steps.download = [this] (const InstallJob&, const Catalog::Product& product,
                                 const PackageDownloadOptions& options) {
            // Reported before any waiting, so a test that holds the downloads can still see
            // progress arrive at a quarter.
            options.onProgress (0.25f);
            // A raised stop ends the wait as well, so a worker told to stop doesn't hang here
            // while the downloads are held. The stop signal is looked at only while
            // `holdDownloads` is set.
            while (holdDownloads && ! options.stop->isRaised())
                juce::Thread::sleep (2);
            // Nothing exists at this path; the apply step below works from the bundle name and
            // version and never opens it.
            return PackageDownloadResult { {}, "/unpacked/" + product.id };
        };
        steps.apply = [this] (const std::vector<JobEntry>& entries, const InstallPlaces& places, const StopSignal&) {
            const auto scope = places.scope;
            // Refused before the disk is touched, so the report that nothing was changed is true.
            // The same entries applied for InstallScope::justMe go through.
            if (scope == InstallScope::everyone && everyoneRefused)
                return ApplyResult { ElevationResult::declinedText, true };
            // The job's scope picks the folder: the user's own copies go under home/.vst3 and
            // those for everyone under VST3. These must stay the places the fixture's scan reads,
            // or finished installs would not show up in the model.
            const auto plugins = hub.folder / (scope == InstallScope::justMe ? "home/.vst3" : "VST3");
            for (const auto& entry : entries)
                if (entry.isInstall())
                {
                    // The version written here is the one the model later reports: updating Alpha
                    // to 1.2.0 rewrites this file inside its bundle, and getInstalled() then gives
                    // "1.2.0" for "a".
                    const auto info = plugins.getChildFile (entry.bundle + "/Contents/Resources/moduleinfo.json");
                    // A fresh install has no bundle folder yet, and writing the file doesn't
                    // create one.
                    info.getParentDirectory().createDirectory();
                    info.replaceWithText ("{ \"Version\": \"" + entry.version + "\" }");
                }
                else
                    plugins.getChildFile (entry.bundle).deleteRecursively();
            appliedJobs.push_back (entries);
            return ApplyResult();
        };
        // The download step unpacked nothing, so nothing is left to clear away.
        steps.cleanUp = [] {};

        // One recorder serves as both kinds of question, so `asked` keeps them in a single order
        // and `answer` decides both.
        const auto record = [this] (const juce::String& title, const juce::String& message, const juce::StringArray&,
                                    std::function<void()> onConfirmed) {
            asked.add (title + " | " + message);
            // Confirming inside the call means the job has already started when the request
            // returns, which is why tests can check isWorking() straight afterwards.
            if (answer)
                onConfirmed();
        };
        flow = std::make_unique<InstallFlow> (hub.model, hub.catalogFlow, hub.notices, EnginePlaces {}, steps, InstallFlow::Questions { record, record },
                                              [this] { return openMusicSoftware; });
    }

    // The steps and questions capture this fixture, so the flow and its worker go first, while
    // everything they use is still there.
    void TearDown() override { flow.reset(); }

    /** Polls the flow like the window's heartbeat until the job has been reported. */
    void finishJob()
    {
        // Gives up after 2000 rounds of 2 ms, roughly four seconds, so a stuck job fails the test
        // instead of hanging it.
        for (int i = 0; i < 2000 && flow->isWorking(); ++i)
        {
            flow->poll();
            juce::Thread::sleep (2);
        }
        // A fatal assertion leaves only this helper; the test that called it carries on with its
        // next line.
        ASSERT_FALSE (flow->isWorking()) << "the job never ended";
    }

    // An id without an entry and an entry whose copy is gone both count as absent.
    bool isPresent (const juce::String& id) const
    {
        const auto found = hub.model.getInstalled().find (id);
        return found != hub.model.getInstalled().end() && found->second.present;
    }

    const juce::String& status() const { return hub.model.getStatusLine().text; }
};
}

TEST_F (InstallFlowTest, InstallAllFreeAsksAboutWhatItInstallsAndInstallsJustThat)
{
    flow->installAllFree();

    // Delta has no package for this computer, so it is neither named nor counted.
    ASSERT_EQ (asked.size(), 1);
    // Only the beginning is compared, because the sentence about permission follows the blank
    // line; the next test checks that wording in full. Charlie is missing because it isn't free,
    // though installAll() would take it.
    EXPECT_TRUE (asked[0].startsWith ("Install 2 free plugins? | Alpha, Bravo.\n\n")) << asked[0];
    EXPECT_TRUE (hub.model.getJob().isWorking);
    EXPECT_EQ (status(), "Installing 2 products...");

    finishJob();
    EXPECT_EQ (status(), "Installed 2 products. Rescan plugins in your music software to see the change");
    EXPECT_FALSE (hub.model.getStatusLine().isError);
    EXPECT_TRUE (isPresent ("a"));
    EXPECT_TRUE (isPresent ("b"));
    EXPECT_FALSE (isPresent ("c"));
    // Both products reach the apply step as two entries of one job, so the system has to ask for
    // permission just once.
    ASSERT_EQ (appliedJobs.size(), 1u);
    EXPECT_EQ (appliedJobs[0].size(), 2u);

    asked.clear();
    // With nothing left to install the flow skips the question and answers in the status line.
    flow->installAllFree();
    EXPECT_TRUE (asked.isEmpty());
    EXPECT_EQ (status(), "Every free plugin is already installed");
}

TEST_F (InstallFlowTest, OnlyAJobThatChangesPlacesForEveryoneSpeaksOfPermission)
{
    // Fresh installs go where the user chose: the user's own places need no password.
    hub.model.setInstallScope (InstallScope::justMe);
    flow->installAllFree();
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], "Install 2 free plugins? | Alpha, Bravo.");
    finishJob();

    // An update changes the copy hosts load, wherever the user chose: one for everyone asks,
    // even beside a fresh install that goes to the user's own places.
    hub.placeBundle ("Bravo.vst3", "0.9.0");
    (hub.folder / "home/.vst3/Bravo.vst3").deleteRecursively();
    // The files were changed behind the model's back, so it has to look again. It now finds Alpha
    // up to date, Charlie missing and Bravo 0.9.0 in the folder for everyone. Bravo's update is
    // what brings the permission sentence back, though the chosen scope is still justMe.
    hub.catalogFlow.rescan();
    asked.clear();
    flow->installAll();
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], "Install 2 plugins? | Bravo, Charlie.\n\nThe system asks once for permission to change the plugin folder.");
}

TEST_F (InstallFlowTest, UpdateAllTakesEveryUpdateWithoutAQuestion)
{
    hub.placeBundle ("Alpha.vst3", "1.0.0");
    hub.placeBundle ("Bravo.vst3", "2.0.0");
    // Alpha is behind the catalog's 1.2.0 and Bravo at 2.0.0 is not, so the update takes Alpha
    // alone. Charlie isn't installed and an update doesn't add it.
    hub.catalogFlow.rescan();

    flow->updateAll();
    EXPECT_TRUE (asked.isEmpty());
    finishJob();
    EXPECT_EQ (status(), "Installed Alpha. Rescan plugins in your music software to see the change");
    EXPECT_EQ (hub.model.getInstalled().at ("a").version, "1.2.0");
}

TEST_F (InstallFlowTest, RemoveAsksFirstAndACancelChangesNothing)
{
    hub.placeBundle ("Charlie.vst3", "1.0.0");
    hub.catalogFlow.rescan();

    // The question is recorded but never confirmed, so no job may start.
    answer = false;
    flow->remove (2);
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], "Remove Charlie? | Charlie comes off this computer. It stays yours, on your account, "
                         "so you can install it again any time.");
    EXPECT_FALSE (flow->isWorking());

    answer = true;
    flow->remove (2);
    finishJob();
    EXPECT_EQ (status(), "Removed Charlie. Rescan plugins in your music software to see the change");
    EXPECT_FALSE (isPresent ("c"));
}

TEST_F (InstallFlowTest, WhatThisComputerCantInstallStartsNothing)
{
    // Delivered as a status line without a question or a job.
    flow->install (3);
    EXPECT_EQ (status(), "Nothing to install: what's left is bought in the shop first");
    EXPECT_FALSE (flow->isWorking());

    flow->install (99);
    EXPECT_FALSE (flow->isWorking()) << "an index outside the catalog is ignored";
}

TEST_F (InstallFlowTest, ProgressReachesTheModelAndRequestsWhileWorkingAreDropped)
{
    // Must be set before the request: it keeps the job in its download step, so its state can be
    // examined for as long as needed.
    holdDownloads = true;
    flow->install (0);
    ASSERT_TRUE (flow->isWorking());

    // The worker's progress reaches the model through poll(), so waiting without polling would
    // never see it. The wait ends after about a second at the latest.
    for (int i = 0; i < 500 && hub.model.progressOf (0) < 0.25; ++i)
    {
        flow->poll();
        juce::Thread::sleep (2);
    }
    // 0.25 has an exact binary form, so it survives the step from float to double unchanged.
    EXPECT_DOUBLE_EQ (hub.model.progressOf (0), 0.25);
    EXPECT_TRUE (hub.model.getJob().canCancel);
    EXPECT_TRUE (hub.model.getJob().summary.startsWith ("Downloading 1 of 1")) << hub.model.getJob().summary;
    EXPECT_EQ (hub.notice().message, hub.model.getJob().summary) << "the notice bar shows the job";
    ASSERT_EQ (hub.notice().actions.size(), 1u);
    EXPECT_EQ (hub.notice().actions[0].text, "Cancel");
    // A negative progress means the product has no part in the running job.
    EXPECT_LT (hub.model.progressOf (1), 0.0);

    // `answer` is still true, so a request that got through here would be confirmed at once and
    // leave a trace in `asked`.
    flow->install (1);
    flow->remove (0);
    flow->installAllFree();
    EXPECT_TRUE (asked.isEmpty()) << "no question while a job runs";

    hub.catalogFlow.load();
    EXPECT_EQ (hub.model.getProductCount(), 5) << "the catalog isn't replaced under a running job";

    holdDownloads = false;
    finishJob();
    // One job with one entry shows that the requests made meanwhile were dropped and not queued
    // for later.
    ASSERT_EQ (appliedJobs.size(), 1u);
    EXPECT_EQ (appliedJobs[0].size(), 1u);
    EXPECT_LT (hub.model.progressOf (0), 0.0);
    EXPECT_TRUE (isPresent ("a"));
    EXPECT_FALSE (isPresent ("b"));
}

TEST_F (InstallFlowTest, RunningMusicSoftwareIsNamedBeforeTheJobStarts)
{
    openMusicSoftware = "ardour";

    answer = false;
    flow->install (0);
    // The single entry is the warning itself: installing one product asks nothing more.
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], "ardour is open | Plugins ardour has loaded can't be replaced while it runs. "
                         "Close it first, or carry on for plugins it isn't using.");
    EXPECT_FALSE (flow->isWorking());

    answer = true;
    flow->install (0);
    EXPECT_TRUE (flow->isWorking()) << "carrying on starts the job";
    finishJob();
    EXPECT_TRUE (isPresent ("a"));
}

TEST_F (InstallFlowTest, WithoutTheAdministratorsPermissionTheSameJobCanGoJustToTheUser)
{
    everyoneRefused = true;
    std::vector<InstallScope> chosen;
    // The flow only announces the chosen scope. This callback stores it in the model, as the Hub's
    // owner of the flow is expected to.
    flow->onChooseScope = [&] (InstallScope scope) {
        chosen.push_back (scope);
        hub.model.setInstallScope (scope);
    };

    flow->install (0);
    finishJob();
    EXPECT_EQ (status(), "The system didn't get permission to install. Nothing was changed");
    EXPECT_TRUE (hub.model.getStatusLine().isError);
    const auto notice = hub.notice();
    EXPECT_EQ (notice.message, status());
    ASSERT_EQ (notice.actions.size(), 1u);
    EXPECT_EQ (notice.actions[0].text, "Install just for me");
    EXPECT_FALSE (isPresent ("a"));

    // One click does both: it reports the scope and starts the refused job again, without another
    // install() call.
    notice.actions[0].run();
    EXPECT_EQ (chosen, std::vector<InstallScope> { InstallScope::justMe });
    finishJob();
    EXPECT_TRUE (isPresent ("a"));
    EXPECT_EQ (hub.model.getInstalled().at ("a").scope, InstallScope::justMe);
    EXPECT_TRUE ((hub.folder / "home/.vst3").isDirectory());
    EXPECT_FALSE (hub.notice().isVisible()) << "the offer is gone once taken";

    // An update of a copy for everyone that can't get permission goes just for me too.
    hub.model.setInstallScope (InstallScope::everyone);
    // `everyoneRefused` is still set, so updating this copy for everyone is refused like the first
    // job.
    hub.placeBundle ("Bravo.vst3", "0.9.0");
    hub.catalogFlow.rescan();
    ASSERT_TRUE (isPresent ("b"));
    flow->install (1);
    finishJob();
    const auto offer = hub.notice();  // a copy: the click replaces the notice
    ASSERT_EQ (offer.actions.size(), 1u) << status();
    offer.actions[0].run();
    finishJob();
    // The 0.9.0 copy for everyone stays on disk, since nothing got permission to touch it. The
    // user's new copy is the one reported, and `hidesAnother` records that a second one lies
    // behind it.
    EXPECT_EQ (hub.model.getInstalled().at ("b").scope, InstallScope::justMe);
    EXPECT_TRUE (hub.model.getInstalled().at ("b").hidesAnother);
}

TEST_F (InstallFlowTest, GoingBackAsksInstallsThatVersionAndKeepsItUntilAnUpdateOrARemoval)
{
    // The model saves every change in the data folder.
    const auto data = hub.folder / "data";
    hub.model.keepVersionsIn (data);
    // Reads the folder anew on each call, so it compares what a restart would find and not what
    // the model remembers.
    const auto saved = [&] { return KeptVersions::load (data); };
    // Alpha starts at its newest version and Bravo behind, so one has a version to go back to and
    // the other an update waiting.
    hub.placeBundle ("Alpha.vst3", "1.2.0");
    hub.placeBundle ("Bravo.vst3", "1.0.0");
    hub.catalogFlow.rescan();

    flow->goBack (0, "9.9.9");
    EXPECT_TRUE (asked.isEmpty()) << "no such version";

    answer = false;
    flow->goBack (0, "1.1.0");
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0], "Go back to Alpha 1.1.0? | Projects saved with a newer version may not open the same way.");
    EXPECT_FALSE (flow->isWorking());

    answer = true;
    flow->goBack (0, "1.1.0");
    finishJob();
    // Neither the unknown version nor the cancelled question reached the apply step, so this is
    // the first job.
    ASSERT_EQ (appliedJobs.size(), 1u);
    EXPECT_EQ (appliedJobs[0][0].version, "1.1.0");
    EXPECT_EQ (status(), "Went back to Alpha 1.1.0; it stays there until you update it");
    EXPECT_EQ (hub.model.getInstalled().at ("a").keptAt, "1.1.0");
    EXPECT_EQ (hub.model.getKeptVersions(), (KeptVersions::Map { { "a", "1.1.0" } }));
    EXPECT_EQ (saved(), hub.model.getKeptVersions());

    // UPDATE ALL leaves it; Bravo's update still goes.
    flow->updateAll();
    finishJob();
    ASSERT_EQ (appliedJobs.size(), 2u);
    ASSERT_EQ (appliedJobs[1].size(), 1u);
    EXPECT_EQ (appliedJobs[1][0].product, "b");
    EXPECT_EQ (hub.model.getInstalled().at ("a").version, "1.1.0");

    // Its own UPDATE installs the newest and ends the keeping.
    flow->install (0);
    finishJob();
    EXPECT_EQ (hub.model.getInstalled().at ("a").version, "1.2.0");
    EXPECT_TRUE (hub.model.getKeptVersions().empty());
    EXPECT_TRUE (saved().empty());

    // So does a removal.
    flow->goBack (0, "1.1.0");
    finishJob();
    flow->remove (0);
    finishJob();
    EXPECT_FALSE (isPresent ("a"));
    EXPECT_TRUE (hub.model.getKeptVersions().empty());
    EXPECT_TRUE (saved().empty());

    // A Hub started again keeps what was saved.
    flow->goBack (0, "1.1.0");
    // Alpha was just removed, so this also shows that going back works without an installed copy.
    finishJob();
    // Shares nothing with the first model but the folder, so the kept version can only have come
    // from disk.
    HubModel next;
    next.keepVersionsIn (data);
    EXPECT_EQ (next.getKeptVersions(), (KeptVersions::Map { { "a", "1.1.0" } }));
}
