// Going back to an earlier version and keeping it there, and catalogs that can't be
// replayed to hold updates back: the real Hub against the maker server.

#include "e2e/HubSession.h"
#include "local/InstalledScan.h"
#include "support/JsonObject.h"

#include <gtest/gtest.h>

namespace
{
bool isDone (const juce::String& reply)
{
    return reply.startsWith ("done waiting");
}

juce::String bundleVersion (const HubSession& session, const juce::String& bundle)
{
    return readBundleVersion (session.testFolder().getChildFile ("VST3").getChildFile (bundle));
}

const juce::String olderText = "This catalog is older than one this computer already had, so updates may be held back. Nothing was changed";
}

TEST (EndToEndVersions, GoingBackInstallsThatVersionKeepsItAcrossARestartAndUpdateEndsIt)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    for (const auto* id : { "penthal-hall", "ostra-comp" })
    {
        ASSERT_TRUE (session.command ("click Install @ " + juce::String (id)).startsWith ("clicked")) << session.report();
        ASSERT_TRUE (isDone (session.command ("wait installed " + juce::String (id) + " 60"))) << session.report();
    }

    // The page offers both earlier versions; going back asks first.
    ASSERT_TRUE (session.command ("open Penthal Hall").startsWith ("opened")) << session.report();
    const auto page = session.command ("list");
    EXPECT_TRUE (page.contains ("[Install 2.4.0]") && page.contains ("[Install 2.3.2]")) << page;
    ASSERT_TRUE (session.command ("click Install 2.4.0 @ page").startsWith ("clicked")) << page;
    ASSERT_TRUE (session.waitForDialog().startsWith ("Go back to Penthal Hall 2.4.0?")) << session.report();
    ASSERT_TRUE (session.command ("click Go back @ dialog").startsWith ("clicked")) << session.report();
    auto reply = session.command ("wait status Went back 60");
    ASSERT_TRUE (isDone (reply)) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Went back to Penthal Hall 2.4.0; it stays there until you update it\n")) << reply;
    EXPECT_TRUE (reply.contains ("\nkept: penthal-hall 2.4.0")) << reply;
    EXPECT_EQ (session.stateLine ("page says"), juce::String::fromUTF8 ("Kept at 2.4.0 \xc2\xb7 2.4.1 is out"));
    EXPECT_EQ (bundleVersion (session, "Penthal Hall.vst3"), "2.4.0");

    // Kept across a restart, and not an update any button takes.
    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    EXPECT_EQ (session.stateLine ("kept"), "penthal-hall 2.4.0") << session.state();
    auto grid = session.command ("list");
    EXPECT_TRUE (grid.contains ("[Updates  0]")) << grid;
    EXPECT_TRUE (grid.contains ("[Up to date] (disabled)")) << grid;

    // A new Ostra Comp: UPDATE ALL takes it and leaves Penthal Hall where it was kept.
    ASSERT_TRUE (session.server().control ("publish", jsonObject ({ { "id", "ostra-comp" }, { "version", "1.8.1" } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (isDone (session.command ("wait status products 20"))) << session.report();
    grid = session.command ("list");
    ASSERT_TRUE (grid.contains ("[Update all (1)]")) << grid;
    ASSERT_TRUE (session.command ("click Update all (1)").startsWith ("clicked")) << session.report();
    reply = session.command ("wait status Installed 60");
    ASSERT_TRUE (isDone (reply)) << reply << session.report();
    EXPECT_TRUE (reply.contains ("ostra-comp 1.8.1")) << reply;
    EXPECT_TRUE (reply.contains ("\nkept: penthal-hall 2.4.0")) << reply;
    EXPECT_EQ (bundleVersion (session, "Penthal Hall.vst3"), "2.4.0");

    // Its own Update installs the newest and ends the keeping.
    ASSERT_TRUE (session.command ("click Update @ penthal-hall").startsWith ("clicked")) << session.report();
    reply = session.command ("wait status Installed Penthal Hall 60");
    ASSERT_TRUE (isDone (reply)) << reply << session.report();
    EXPECT_TRUE (reply.contains ("penthal-hall 2.4.1,")) << reply;
    EXPECT_TRUE (reply.contains ("\nkept: none")) << reply;
    EXPECT_EQ (bundleVersion (session, "Penthal Hall.vst3"), "2.4.1");
    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    EXPECT_EQ (session.stateLine ("kept"), "none") << session.state();
}

TEST (EndToEndVersions, AReplayedOlderCatalogIsRefusedAndAnExpiredOneWarns)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (session.command ("click Install @ penthal-hall").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (isDone (session.command ("wait installed penthal-hall 60"))) << session.report();

    // A newer catalog is taken; then the old one, served again, is refused and changes nothing.
    ASSERT_TRUE (session.server().control ("publish", jsonObject ({ { "id", "penthal-hall" }, { "version", "2.5.0" } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (isDone (session.command ("wait status products 20"))) << session.report();
    ASSERT_TRUE (session.server().control ("replay", jsonObject ({ { "back", 1 } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    auto reply = session.command ("wait status older 20");
    ASSERT_TRUE (isDone (reply)) << reply << session.report();
    EXPECT_EQ (session.stateLine ("status"), olderText + "  [error]") << session.state();
    EXPECT_TRUE (session.stateLine ("catalog").contains ("ERROR: " + olderText)) << session.state();
    EXPECT_EQ (bundleVersion (session, "Penthal Hall.vst3"), "2.4.1") << "nothing was changed";
    EXPECT_TRUE (juce::JSON::parse (session.testFolder().getChildFile ("installed.json")).hasProperty ("penthal-hall"));

    // Still refused by a Hub started again: the newest time is kept on this computer.
    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    EXPECT_EQ (session.stateLine ("status"), olderText + "  [error]") << session.state();

    // The current catalog again, but past its expiry: it loads, with a warning that isn't an error.
    ASSERT_TRUE (session.server().control ("reset"));
    ASSERT_TRUE (session.server().control ("dates", jsonObject ({ { "expires", "2026-12-01T00:00:00Z" } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    reply = session.command ("wait status expired 20");
    ASSERT_TRUE (isDone (reply)) << reply << session.report();
    EXPECT_EQ (session.stateLine ("status"), "24 VORN AUDIO products. The catalog expired on 1 Dec 2026: newer versions may be missing");
    EXPECT_TRUE (session.stateLine ("installed").contains ("penthal-hall 2.4.1")) << session.state();
    EXPECT_TRUE (session.command ("list").contains ("[Update all (1)]")) << "everything in it still works";
}

TEST (EndToEndVersions, AnUndatedCatalogLoadsOnlyWhereNoDatedOneWasEverTaken)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto remembered = session.testFolder().getChildFile ("catalog-freshness.json");
    EXPECT_TRUE (remembered.existsAsFile()) << "the dated catalog it started with";

    // This computer took a dated catalog: an undated one could be of any age.
    ASSERT_TRUE (session.server().control ("dates", jsonObject ({ { "undated", true } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    const auto reply = session.command ("wait status older 20");
    ASSERT_TRUE (isDone (reply)) << reply << session.report();

    // A computer that never took a dated one (an older server, a developer's) loads it as before.
    ASSERT_TRUE (remembered.deleteFile());
    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    EXPECT_EQ (session.stateLine ("status"), "24 VORN AUDIO products") << session.state();
    EXPECT_TRUE (session.stateLine ("catalog").contains ("(signed)")) << session.state();
    EXPECT_FALSE (remembered.existsAsFile()) << "nothing to remember from an undated catalog";
}
