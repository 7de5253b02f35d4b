// Installing and removing for real, in the test folders, through the command port.

#include "e2e/HubSession.h"
#include "local/InstalledScan.h"
#include "support/JsonObject.h"
#include "support/StudioHost.h"

#include <gtest/gtest.h>

#include <map>

TEST (EndToEndInstall, OneFreePluginArrivesAndLeavesAgain)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    auto reply = session.command ("click Install @ corvale-one");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << "\n"
                                               << session.state();
    reply = session.command ("wait installed corvale-one 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply;
    EXPECT_TRUE (reply.contains ("status: Installed Corvale One. Rescan plugins in your music software to see the change")) << reply;
    EXPECT_TRUE (reply.contains ("installed: 1 of 24")) << reply;

    const auto bundle = session.testFolder().getChildFile ("VST3/Corvale One.vst3");
    EXPECT_TRUE (bundle.getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile());
    const auto record = juce::JSON::parse (session.testFolder().getChildFile ("installed.json"));
    EXPECT_EQ (record.getProperty ("corvale-one", {}).getProperty ("bundle", {}).toString(), "Corvale One.vst3");
    EXPECT_FALSE (session.testFolder().getChildFile ("temp").exists()) << "the temp folder goes at the end of every job";
    EXPECT_TRUE (session.command ("list").contains ("corvale-one: [Remove]")) << session.command ("list");

    reply = session.command ("click Remove @ corvale-one");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply;
    // The question appears asynchronously, as a user would see it a moment later.
    for (int i = 0; i < 50 && ! session.command ("list").contains ("dialog:"); ++i)
        juce::Thread::sleep (100);
    reply = session.command ("click Remove @ dialog");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << "\n"
                                               << session.state();
    reply = session.command ("wait status Removed 60");
    EXPECT_TRUE (reply.contains ("status: Removed Corvale One")) << reply;
    EXPECT_TRUE (reply.contains ("installed: 0 of 24")) << reply;
    EXPECT_FALSE (bundle.exists());
}

namespace
{
/** The installed.json record of one product ("version", "bundle", ...). */
juce::var installedRecord (const HubSession& session, const juce::String& productId)
{
    return juce::JSON::parse (session.testFolder().getChildFile ("installed.json")).getProperty (productId, {});
}

/** The bundle's own version, from its moduleinfo.json (which the VST3 SDK writes with
    trailing commas, so it is read as the Hub reads it). */
juce::String bundleVersion (const HubSession& session, const juce::String& bundle)
{
    return readBundleVersion (session.testFolder().getChildFile ("VST3").getChildFile (bundle));
}

/** What the stand-in Studio, as a plugin host, loads from the test folder's plugin folder. */
HostScan hostScan (const HubSession& session)
{
    return HostScan::of ({ session.testFolder().getChildFile ("VST3") });
}

/** A bundle as an earlier release left it: a module info with its version and a library. */
void placeOldBundle (const juce::File& vst3Folder, const juce::String& bundle, const juce::String& version)
{
    const auto contents = vst3Folder.getChildFile (bundle).getChildFile ("Contents");
    contents.getChildFile ("Resources").createDirectory();
    contents.getChildFile ("Resources/moduleinfo.json")
        .replaceWithText ("{\n  \"Name\": \"" + bundle.upToLastOccurrenceOf (".", false, false) + "\",\n  \"Version\": \"" + version + "\"\n}\n");
    contents.getChildFile ("x86_64-linux").createDirectory();
    contents.getChildFile ("x86_64-linux").getChildFile (bundle.replace (".vst3", ".so")).replaceWithText ("old library");
}
}

TEST (EndToEndInstall, FreePluginsArriveTogetherAndUpdateTogether)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    // The demo has seven free products; Sable Strings is for testers only, so a guest is
    // neither asked about it nor given it.
    auto reply = session.command ("click Install all free");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    const auto dialog = session.waitForDialog();
    ASSERT_TRUE (dialog.startsWith ("Install 6 free plugins?")) << dialog << session.report();
    reply = session.command ("click Install @ dialog");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();

    reply = session.command ("wait status Installed 120");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Installed 6 products. Rescan plugins in your music software to see the change\n")) << reply;
    EXPECT_TRUE (reply.contains ("installed: 6 of 24: corvale-one 1.4.2, penthal-hall 2.4.1, marlow 2.0.5, ostra-comp 1.8.0, "
                                 "lumen-chords 1.6.0, vey-delay 1.0.0\n"))
        << reply;

    // clang-format off
    const std::pair<const char*, const char*> freePlugins[] {
        { "corvale-one", "Corvale One.vst3" }, { "penthal-hall", "Penthal Hall.vst3" }, { "marlow", "Marlow.vst3" },
        { "ostra-comp", "Ostra Comp.vst3" }, { "lumen-chords", "Lumen Chords.vst3" }, { "vey-delay", "Vey Delay.vst3" }
    };
    // clang-format on
    for (auto& [id, bundle] : freePlugins)
    {
        EXPECT_NE (bundleVersion (session, bundle), "") << bundle;
        EXPECT_EQ (installedRecord (session, id).getProperty ("bundle", {}).toString(), bundle) << id;
    }

    // A host loads the two real plugins the Hub placed, in the versions the Hub reports; the
    // demo's other plugins are stand-ins without a library a host could load.
    auto host = hostScan (session);
    EXPECT_EQ (host.versions, (std::map<juce::String, juce::String> { { "Corvale One", "1.4.2" }, { "Vey Delay", "1.0.0" } })) << host.output;
    EXPECT_EQ (host.failures.size(), 4u) << host.output;
    EXPECT_FALSE (session.testFolder().getChildFile ("VST3/Sable Strings.vst3").exists());
    EXPECT_FALSE (session.testFolder().getChildFile ("temp").exists());

    // A second press: nothing free is left that this user may install, so the button says so
    // and can't be pressed.
    reply = session.command ("click Free plugins installed");
    EXPECT_TRUE (reply.startsWith ("error: \"Free plugins installed\" is disabled")) << reply << session.report();

    // The maker releases new versions; after REFRESH they are updates, taken without a question.
    ASSERT_TRUE (session.server().control ("publish", jsonObject ({ { "id", "corvale-one" }, { "version", "1.5.0" } })));
    ASSERT_TRUE (session.server().control ("publish", jsonObject ({ { "id", "vey-delay" }, { "version", "1.0.1" } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    reply = session.command ("wait status products 20");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    const auto updates = session.command ("list");
    EXPECT_TRUE (updates.contains ("[Update all (2)]")) << updates;
    EXPECT_TRUE (updates.contains ("corvale-one: [Update]")) << updates;

    reply = session.command ("click Update all (2)");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    EXPECT_EQ (session.stateLine ("dialog"), "none");
    reply = session.command ("wait status Installed 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Installed 2 products. Rescan plugins in your music software to see the change\n")) << reply;
    EXPECT_TRUE (reply.contains ("corvale-one 1.5.0")) << reply;
    EXPECT_TRUE (reply.contains ("vey-delay 1.0.1")) << reply;

    EXPECT_EQ (bundleVersion (session, "Corvale One.vst3"), "1.5.0");
    EXPECT_EQ (installedRecord (session, "corvale-one").getProperty ("version", {}).toString(), "1.5.0");
    EXPECT_EQ (bundleVersion (session, "Vey Delay.vst3"), "1.0.1");
    EXPECT_EQ (installedRecord (session, "vey-delay").getProperty ("version", {}).toString(), "1.0.1");
    EXPECT_EQ (bundleVersion (session, "Penthal Hall.vst3"), "2.4.1") << "what had no update stays as it was";
    host = hostScan (session);
    EXPECT_EQ (host.versions, (std::map<juce::String, juce::String> { { "Corvale One", "1.5.0" }, { "Vey Delay", "1.0.1" } })) << host.output;

    const auto afterwards = session.command ("list");
    EXPECT_TRUE (afterwards.contains ("[Up to date] (disabled)")) << afterwards;
    EXPECT_TRUE (afterwards.contains ("[Updates  0]")) << afterwards;
    EXPECT_FALSE (session.testFolder().getChildFile ("temp").exists());

    // A removed plugin is gone from the host's list.
    reply = session.command ("click Remove @ vey-delay");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    ASSERT_TRUE (session.waitForDialog().startsWith ("Remove Vey Delay?")) << session.report();
    ASSERT_TRUE (session.command ("click Remove @ dialog").startsWith ("clicked")) << session.report();
    reply = session.command ("wait status Removed 60");
    ASSERT_TRUE (reply.contains ("status: Removed Vey Delay")) << reply;
    host = hostScan (session);
    EXPECT_EQ (host.versions, (std::map<juce::String, juce::String> { { "Corvale One", "1.5.0" } })) << host.output;
}

TEST (EndToEndInstall, AnUpdateUnderANewNameTakesTheOldBundleAway)
{
    // A computer with the products' earlier bundles, and one from another maker. The
    // developer's catalog lets these paid products install without an account.
    HubSession::Options options;
    options.catalog = MakerServerProcess::developerCatalog().getFullPathName();
    options.prepareTestFolder = [] (const juce::File& testFolder) {
        const auto vst3 = testFolder.getChildFile ("VST3");
        placeOldBundle (vst3, "Corvale Bassline.vst3", "1.3.0");
        placeOldBundle (vst3, "Vey Tape Echo.vst3", "1.2.0");
        placeOldBundle (vst3, "Other Maker Synth.vst3", "3.0.0");
    };
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    const auto before = session.state();
    EXPECT_TRUE (before.contains ("(developer's)")) << before;
    EXPECT_TRUE (before.contains ("installed: 2 of 24: corvale-bass 1.3.0, vey-echo 1.2.0\n")) << before;
    const auto offered = session.command ("list");
    EXPECT_TRUE (offered.contains ("corvale-bass: [Update]")) << offered;
    EXPECT_TRUE (offered.contains ("[Update all (2)]")) << offered;

    // One through its card, the other with UPDATE ALL.
    auto reply = session.command ("click Update @ corvale-bass");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    reply = session.command ("wait status Installed 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Installed Corvale Bass. Rescan plugins in your music software to see the change\n")) << reply;

    reply = session.command ("click Update all (1)");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    reply = session.command ("wait status Installed Vey Echo 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("installed: 2 of 24: corvale-bass 2.1.0, vey-echo 2.0.0\n")) << reply;

    const auto vst3 = session.testFolder().getChildFile ("VST3");
    juce::StringArray left;
    for (auto& entry : vst3.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        left.add (entry.getFileName());
    left.sort (false);
    EXPECT_EQ (left.joinIntoString (", "), "Corvale Bass.vst3, Other Maker Synth.vst3, Vey Echo.vst3")
        << "the old bundles go, with no leftover beside the new ones";
    EXPECT_EQ (bundleVersion (session, "Corvale Bass.vst3"), "2.1.0");
    EXPECT_EQ (bundleVersion (session, "Other Maker Synth.vst3"), "3.0.0");
    EXPECT_EQ (installedRecord (session, "corvale-bass").getProperty ("bundle", {}).toString(), "Corvale Bass.vst3");
    EXPECT_EQ (installedRecord (session, "vey-echo").getProperty ("version", {}).toString(), "2.0.0");
    EXPECT_TRUE (session.command ("list").contains ("[Up to date] (disabled)"));
}
