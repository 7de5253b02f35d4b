#include "hub/HubUpdateFlow.h"

#include "hub/HubFixture.h"

#include <gtest/gtest.h>

namespace
{
/** A Hub at 0.6.2 whose signed catalog names 0.6.10, with steps that record what they were
    asked and fail where a test says. */
struct UpdateFixture
{
    HubModel model;
    Notices notices { model };
    ShopConnection connection { juce::File::getSpecialLocation (juce::File::tempDirectory) };
    juce::StringArray calls;
    juce::String downloadError, replaceError;
    bool starts = true;
    int quits = 0;
    HubUpdateFlow flow { model, connection, notices, "0.6.2", steps() };

    UpdateFixture()
    {
        Catalog::Contents catalog;
        catalog.source = "http://maker.example/hub/catalog.json";
        catalog.verified = true;
        catalog.hubVersion = "0.6.10";
        catalog.hubLinuxPackage.url = "packages/hub-0.6.10.zip";
        catalog.hubLinuxPackage.sha256 = "ab12";
        model.setCatalog (catalog, 0, { "http://maker.example/shop", "http://maker.example/ai" });
        connection.useAddresses (model.getShopAddresses());
        flow.onQuit = [this] { ++quits; };
        notices.onUpdateHub = [this] { flow.updateHub(); };
        flow.catalogReplaced();
    }

    ~UpdateFixture() { connection.stop (10000); }

    HubUpdateFlow::Steps steps()
    {
        HubUpdateFlow::Steps result;
        result.download = [this] (const juce::String& source, const Catalog::Product& hub) {
            calls.add ("download " + hub.name + " " + hub.localPackage().url + " from " + source);
            return PackageDownloadResult { downloadError, downloadError.isEmpty() ? "/tmp/hub/unpacked/VORN AUDIO Hub" : "" };
        };
        result.replaceRunningProgram = [this] (const juce::File& program) {
            calls.add ("replace with " + program.getFullPathName());
            return replaceError;
        };
        result.recordVersion = [this] (const juce::String& version) { calls.add ("record " + version); };
        result.cleanUp = [this] { calls.add ("clean up"); };
        result.startNewProgram = [this] {
            calls.add ("start");
            return starts;
        };
        return result;
    }

    /** Presses the offer's button and waits for the work to end. */
    void pressUpdate()
    {
        ASSERT_EQ (model.getNotice().actions.size(), 1u);
        model.getNotice().actions[0].run();
        HubFixture::pumpUntil ([this] { return ! model.getHubUpdate().isUpdating; });
    }
};
}

TEST (HubUpdateFlow, TheOfferReplacesTheProgramStartsItAndQuits)
{
    UpdateFixture hub;
    EXPECT_EQ (hub.model.getNotice().message, "VORN AUDIO Hub 0.6.10 is ready: it updates in a few seconds and opens again");
    ASSERT_EQ (hub.model.getNotice().actions.size(), 1u);
    EXPECT_EQ (hub.model.getNotice().actions[0].text, "Update the Hub");

    hub.model.getNotice().actions[0].run();
    EXPECT_EQ (hub.model.getNotice().message, "Updating the Hub...");
    EXPECT_TRUE (hub.model.getHubUpdate().isUpdating);
    hub.flow.updateHub();  // a second press while it runs does nothing
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return hub.quits > 0; }));

    EXPECT_EQ (hub.calls, juce::StringArray ({ "download VORN AUDIO Hub packages/hub-0.6.10.zip from http://maker.example/hub/catalog.json",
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
        EXPECT_TRUE (hub.model.getNotice().message.startsWith ("VORN AUDIO Hub 0.6.10 is ready")) << "offered again";
        juce::StringArray firstWords;
        for (const auto& call : hub.calls)
            firstWords.add (call.upToFirstOccurrenceOf (" ", false, false));
        EXPECT_EQ (firstWords, c.calls);
    }
}

TEST (HubUpdateFlow, ACatalogThatNoLongerOffersItEndsTheOffer)
{
    UpdateFixture hub;
    auto catalog = hub.model.getCatalog();
    catalog.hubVersion = "0.6.2";
    hub.model.setCatalog (catalog, 0, hub.model.getShopAddresses());
    hub.flow.catalogReplaced();
    EXPECT_FALSE (hub.model.getNotice().isVisible());
}
