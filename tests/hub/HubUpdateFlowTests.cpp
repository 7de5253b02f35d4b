/*
 * Runs the Hub's update of itself with its outside steps replaced by recording ones, so no package
 * is fetched and no program is replaced. A catalog with a newer version leads to an offer in the
 * notice bar; its button starts the flow, which downloads, replaces the program, records the
 * version, cleans up, starts the new program and asks to quit. The download step runs away from
 * the message thread, so the tests pump the loop until the model or a flag shows how far it has
 * come. Other tests hold the download back to see what a shop call, a job or closing the Hub does
 * meanwhile.
 */
#include "hub/HubUpdateFlow.h"

#include "hub/HubFixture.h"
#include "hub/ShopConnection.h"

#include <gtest/gtest.h>

namespace
{
/** A Hub at 0.6.2 whose signed catalog names 0.6.10, with steps that record what they were
    asked and fail where a test says. A download may be held back until the test lets it go
    or the update is told to stop. */
struct UpdateFixture
{
    HubModel model;
    Notices notices { model };
    ShopConnection connection { juce::File::getSpecialLocation (juce::File::tempDirectory) };
    juce::CriticalSection lock;
    juce::StringArray calls;  // under lock
    // An empty text lets the step succeed; tests fill these in before the update starts.
    juce::String downloadError, replaceError;
    bool starts = true;
    int quits = 0;
    bool holdsDownload = false;
    // Made with manual reset, so once signalled it stays signalled, even if the download step
    // isn't waiting yet.
    juce::WaitableEvent letDownloadGo { true };
    // Atomic because the download step sets them on its own thread while the test polls them on
    // the message thread.
    std::atomic<bool> downloading { false }, downloadStopped { false };
    // Declared last because its steps use the members above: it is made after them and destroyed
    // before them.
    HubUpdateFlow flow { model, "0.6.2", steps() };

    UpdateFixture()
    {
        Catalog::Contents catalog;
        catalog.source = "http://maker.example/hub/catalog.json";
        catalog.verified = true;
        // Newer than 0.6.2 only when the parts are compared as numbers, 10 against 2; compared as
        // text, 0.6.10 would come first and no update would be offered.
        catalog.hubVersion = "0.6.10";
        catalog.hubLinuxPackage.url = "packages/hub-0.6.10.zip";
        catalog.hubLinuxPackage.sha256 = "ab12";
        model.setCatalog (catalog, 0, { "http://maker.example/shop", "http://maker.example/ai" });
        connection.useAddresses (model.getShopAddresses());
        flow.onQuit = [this] { ++quits; };
        notices.onUpdateHub = [this] { flow.updateHub(); };
    }

    ~UpdateFixture()
    {
        // The steps reach into this fixture through `this`, so a running download has to end
        // before the members go.
        flow.stop (10000);
        connection.stop (10000);
    }

    void record (const juce::String& call)
    {
        const juce::ScopedLock scope (lock);
        calls.add (call);
    }

    juce::StringArray recorded()
    {
        // The copy is made under the lock, so a test can go through it while a step adds another
        // call.
        const juce::ScopedLock scope (lock);
        return calls;
    }

    HubUpdateFlow::Steps steps()
    {
        HubUpdateFlow::Steps result;
        result.download = [this] (const juce::String& source, const Catalog::Product& hub, const StopSignal& stop) {
            record ("download " + hub.name + " " + hub.localPackage().url + " from " + source);
            // Set after the call is recorded, so a test that has seen this flag also finds the
            // download in the list.
            downloading = true;
            // Each wait lasts 5 milliseconds and then looks at the stop signal, so a held download
            // ends either when the test lets it go or soon after a stop is raised.
            while (holdsDownload && ! letDownloadGo.wait (5))
                if (stop.isRaised())
                {
                    downloadStopped = true;
                    // A stopped download carries neither an error nor a folder, just the mark that
                    // it was stopped, and so leaves nothing to show the user.
                    return PackageDownloadResult { {}, {}, true };
                }
            return PackageDownloadResult { downloadError, downloadError.isEmpty() ? "/tmp/hub/unpacked/VORN AUDIO Hub" : "" };
        };
        result.replaceRunningProgram = [this] (const juce::File& program) {
            record ("replace with " + program.getFullPathName());
            return replaceError;
        };
        result.recordVersion = [this] (const juce::String& version) { record ("record " + version); };
        result.cleanUp = [this] { record ("clean up"); };
        result.startNewProgram = [this] {
            record ("start");
            return starts;
        };
        return result;
    }

    bool isOffered() { return notice().message.startsWith ("VORN AUDIO Hub 0.6.10 is ready"); }

    /** The notice bar's notice once the changes made so far have reached it. */
    const HubModel::Notice& notice()
    {
        notices.updateNow();
        return model.getNotice();
    }

    /** Presses the offer's button and waits for the work to end. */
    void pressUpdate()
    {
        // Ends this method early if there is no button, before the next line would reach into an
        // empty list.
        ASSERT_EQ (notice().actions.size(), 1u);
        notice().actions[0].run();
        // The wait works because the press marks the update as running before it returns;
        // otherwise it could end at once.
        HubFixture::pumpUntil ([this] { return ! model.getHubUpdate().isUpdating; });
    }
};
}

TEST (HubUpdateFlow, TheOfferReplacesTheProgramStartsItAndQuits)
{
    UpdateFixture hub;
    EXPECT_EQ (hub.notice().message, "VORN AUDIO Hub 0.6.10 is ready: it updates in a few seconds and opens again");
    ASSERT_EQ (hub.notice().actions.size(), 1u);
    EXPECT_EQ (hub.notice().actions[0].text, "Update the Hub");

    hub.notice().actions[0].run();
    EXPECT_EQ (hub.notice().message, "Updating the Hub...");
    EXPECT_TRUE (hub.model.getHubUpdate().isUpdating);
    hub.flow.updateHub();  // a second press while it runs does nothing
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return hub.quits > 0; }));

    // The whole list is compared, so the order counts: the version is recorded after the program
    // is replaced and before the new one starts. A second download from the extra press would also
    // show here. The program's path is the folder the download gave plus the program's name.
    EXPECT_EQ (hub.recorded(), juce::StringArray ({ "download VORN AUDIO Hub packages/hub-0.6.10.zip from http://maker.example/hub/catalog.json",
                                                    "replace with /tmp/hub/unpacked/VORN AUDIO Hub/VORN AUDIO Hub",
                                                    "record 0.6.10",
                                                    "clean up",
                                                    "start" }));
    EXPECT_EQ (hub.quits, 1);
}

TEST (HubUpdateFlow, AFailureKeepsTheRunningHubSaysWhyAndOffersItAgain)
{
    struct Case
    {
        const char* what;
        juce::String downloadError, replaceError;
        bool starts;
        juce::String expected;
        juce::StringArray calls;
    };
    // A failure ends the sequence, but how much runs before that differs. A failed download leaves
    // nothing to clean up; a failed replacement still cleans up but records no version; a failed
    // start comes after all the rest, so the version is already recorded and the message asks the
    // user to open the Hub again.
    const Case cases[] = {
        { "download", "VORN AUDIO Hub's package has no VORN AUDIO Hub", {}, true, "VORN AUDIO Hub's package has no VORN AUDIO Hub", { "download" } },
        { "replace", {}, "Couldn't put the new Hub in place", true, "Couldn't put the new Hub in place", { "download", "replace", "clean" } },
        { "start", {}, {}, false, "The new Hub is in place: open it again", { "download", "replace", "record", "clean", "start" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        UpdateFixture hub;
        hub.downloadError = c.downloadError;
        hub.replaceError = c.replaceError;
        hub.starts = c.starts;
        hub.pressUpdate();

        EXPECT_EQ (hub.quits, 0);
        EXPECT_EQ (hub.model.getStatusLine().text, c.expected);
        EXPECT_TRUE (hub.model.getStatusLine().isError);
        // Holds for the failed start as well, since the running flow still goes by its own 0.6.2.
        EXPECT_TRUE (hub.notice().message.startsWith ("VORN AUDIO Hub 0.6.10 is ready")) << "offered again";
        juce::StringArray firstWords;
        for (const auto& call : hub.recorded())
            firstWords.add (call.upToFirstOccurrenceOf (" ", false, false));
        // Cut to first words, "clean up" becomes "clean", and "start", which has no space, stays
        // whole.
        EXPECT_EQ (firstWords, c.calls);
    }
}

TEST (HubUpdateFlow, ACatalogThatNoLongerOffersItEndsTheOffer)
{
    UpdateFixture hub;
    auto catalog = hub.model.getCatalog();
    // The same version as the running one is not an update, so the offer that was there has to go.
    catalog.hubVersion = "0.6.2";
    hub.model.setCatalog (catalog, 0, hub.model.getShopAddresses());
    EXPECT_FALSE (hub.notice().isVisible());
}

TEST (HubUpdateFlow, TheDownloadRunsOffTheShopsTurn)
{
    UpdateFixture hub;
    hub.holdsDownload = true;
    hub.notice().actions[0].run();
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return hub.downloading.load(); }));

    // A shop call made meanwhile runs at once, not after the Hub's package.
    bool answered = false;
    // The call does nothing itself. If the download took up the connection's turn, the answer
    // couldn't come before the signal further down, and the wait would run out.
    hub.connection.call ([] (Shop::Client&, Shop::Session&) {}, [&answered] (bool) { answered = true; });
    EXPECT_TRUE (HubFixture::pumpUntil ([&] { return answered; }));
    EXPECT_TRUE (hub.model.getHubUpdate().isUpdating);

    hub.letDownloadGo.signal();
    EXPECT_TRUE (HubFixture::pumpUntil ([&] { return hub.quits > 0; }));
}

TEST (HubUpdateFlow, AJobGoesFirstTheUpdateWaitsForItsEnd)
{
    UpdateFixture hub;
    ASSERT_TRUE (hub.isOffered());

    // Neither offered nor started while a job runs; offered again once it has ended.
    hub.model.setJob ({ true, {}, {}, false });
    EXPECT_FALSE (hub.isOffered());
    // Called directly because the button is gone; the flow has to refuse by itself while a job
    // runs.
    hub.flow.updateHub();
    EXPECT_FALSE (hub.model.getHubUpdate().isUpdating);
    hub.model.setJob ({});
    EXPECT_TRUE (hub.isOffered());

    // A job that starts while the package downloads stops the update, which says nothing.
    hub.holdsDownload = true;
    hub.notice().actions[0].run();
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return hub.downloading.load(); }));
    // The download is never let go in this test, so the job's start is the one thing that can end
    // it.
    hub.model.setJob ({ true, {}, {}, false });
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return ! hub.model.getHubUpdate().isUpdating; }));
    EXPECT_TRUE (hub.downloadStopped);
    EXPECT_EQ (hub.quits, 0);
    EXPECT_EQ (hub.recorded().size(), 1) << "the download, and nothing replaced";
    EXPECT_TRUE (hub.model.getStatusLine().text.isEmpty());
    EXPECT_FALSE (hub.isOffered());
    hub.model.setJob ({});
    EXPECT_TRUE (hub.isOffered());
}

TEST (HubUpdateFlow, ClosingTheHubStopsTheDownloadWithinASecond)
{
    UpdateFixture hub;
    hub.holdsDownload = true;
    hub.notice().actions[0].run();
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return hub.downloading.load(); }));

    const auto closing = juce::Time::getMillisecondCounter();
    // May wait up to 10 seconds, but a download that hears the stop signal ends after one 5
    // millisecond wait, far inside the second allowed below.
    hub.flow.stop (10000);
    EXPECT_LT (juce::Time::getMillisecondCounter() - closing, 1000u);
    EXPECT_TRUE (hub.downloadStopped);
    // Gives anything still queued for the message thread time to arrive; without it the checks
    // below could pass too early.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (hub.quits, 0);
    EXPECT_EQ (hub.recorded().size(), 1) << "nothing replaced";
}
