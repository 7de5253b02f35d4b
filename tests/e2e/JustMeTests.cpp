// Installing just for the user: no administrator, the user's own folders (under the test
// folder's "home" in test mode), chosen on the profile page and kept across a restart.

#include "e2e/HubSession.h"
#include "support/MakerServerProcess.h"
#include "support/StudioHost.h"

#include <gtest/gtest.h>

namespace
{
// Drives a running Hub with text commands and checks, on disk and through a plugin host's scan,
// where installs for one user end up. The first test makes the choice on the profile page,
// installs a free plugin, a bought one and the Studio, then restarts the Hub. The second puts two
// versions of one plugin in place before the Hub starts, checks which one is reported and removes
// both. Replies are plain text and each step builds on the one before, so a wait counts only when
// its reply begins with the words tested here.
bool isDone (const juce::String& reply)
{
    return reply.startsWith ("done waiting");
}
}

// The choice has to be made before the first install: the later checks want the places for
// everyone to stay empty.
TEST (EndToEndJustMe, PluginsBoughtOrFreeAndTheStudioGoToTheUsersOwnPlacesAndTheChoiceStays)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    // Both are only paths; building one doesn't create the folder.
    const auto test = session.testFolder();
    const auto home = test.getChildFile ("home");
    // Pins the setting before the click, so the same line read afterwards proves that the click
    // changed it.
    EXPECT_EQ (session.stateLine ("install for"),
               "everyone on this computer (plugins go to " + test.getChildFile ("VST3").getFullPathName() + ")")
        << "until the user chooses";

    ASSERT_EQ (session.command ("profile"), "the profile is open");
    auto reply = session.command ("click Just me @ profile");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.command ("list");
    EXPECT_EQ (session.stateLine ("install for"), "just me (plugins go to " + home.getChildFile (".vst3").getFullPathName() + ")");
    ASSERT_TRUE (session.command ("back").startsWith ("pressed")) << session.report();

    // A free plugin.
    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (isDone (session.command ("wait installed corvale-one 60"))) << session.report();
    EXPECT_EQ (session.stateLine ("installed"), "1 of 24: corvale-one 1.4.2");
    EXPECT_EQ (session.stateLine ("just me"), "corvale-one 1.4.2");
    // Looks for the library inside the bundle, so a bundle folder without its contents doesn't
    // pass.
    EXPECT_TRUE (home.getChildFile (".vst3/Corvale One.vst3/Contents/x86_64-linux/Corvale One.so").existsAsFile());
    EXPECT_FALSE (test.getChildFile ("VST3/Corvale One.vst3").exists()) << "nothing for everyone";
    EXPECT_FALSE (test.getChildFile ("installed.json").exists());
    // A missing or unreadable record parses to an empty value, and the check below then fails on
    // an empty version instead of crashing.
    const auto record = juce::JSON::parse (home.getChildFile (".local/share/TevAudio/Hub/installed.json"));
    EXPECT_EQ (record.getProperty ("corvale-one", {}).getProperty ("version", {}).toString(), "1.4.2");

    // A plugin bought in the test shop installs the same way once it's paid.
    ASSERT_TRUE (session.command ("click Buy $29 @ corvale-bass").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (isDone (session.signUp ("ann@example.com"))) << session.report();
    ASSERT_TRUE (isDone (session.command ("wait status browser 20"))) << session.report();
    // Nothing clicks Install after the payment, so the wait below passes only if paying leads on
    // to the install by itself.
    ASSERT_TRUE (session.settleCheckout (true));
    ASSERT_TRUE (isDone (session.command ("wait installed corvale-bass 60"))) << session.report();
    EXPECT_TRUE (home.getChildFile (".vst3/Corvale Bass.vst3").isDirectory());
    EXPECT_FALSE (test.getChildFile ("VST3/Corvale Bass.vst3").exists());

    // The Studio, with its launcher in the user's own menu.
    ASSERT_TRUE (session.command ("click Install Studio @ studio").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (isDone (session.command ("wait installed studio 120"))) << session.report();
    EXPECT_TRUE (home.getChildFile (".local/share/vorn-audio/Elvarin Studio/elvarin-studio").existsAsFile());
    EXPECT_FALSE (test.getChildFile ("Apps/Elvarin Studio").exists());
    // Exactly one launcher: a second one under another name would fail here too.
    EXPECT_EQ (home.getChildFile (".local/share/applications").getNumberOfChildFiles (juce::File::findFiles, "*.desktop"), 1);

    // A host loads what the Hub reports.
    const auto scan = HostScan::of ({ home.getChildFile (".vst3") });
    // at() throws for a name it doesn't hold, so the count is tested first and a plugin that
    // didn't load compares as an empty version.
    EXPECT_EQ (scan.versions.count ("Corvale One") == 1 ? scan.versions.at ("Corvale One") : juce::String(), "1.4.2");

    // The choice and what it installed are there after a restart.
    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    EXPECT_EQ (session.stateLine ("install for"), "just me (plugins go to " + home.getChildFile (".vst3").getFullPathName() + ")");
    // By now several products are installed, so these two lines are searched for one name instead
    // of compared whole.
    EXPECT_TRUE (session.stateLine ("just me").contains ("corvale-one 1.4.2")) << session.state();
    EXPECT_TRUE (session.stateLine ("installed").contains ("studio")) << session.state();
}

// The two versions differ so that each report shows which copy it speaks of: 1.4.2 can only come
// from the user's folder, 1.5.0 only from the one for everyone.
TEST (EndToEndJustMe, ACopyOfTheUsersOwnHidesTheOneForEveryoneAndRemoveTakesBoth)
{
    // Corvale One 1.5.0 for everyone, and the older 1.4.2 in the user's own ~/.vst3, which
    // hosts find first: both real plugins, unpacked from the maker's packages.
    const auto site = MakerServerProcess::demoSiteFolder();
    HubSession::Options options;
    options.prepareTestFolder = [&] (const juce::File& test) {
        juce::ZipFile (site.getChildFile ("releases/corvale-one-1.5.0.zip")).uncompressTo (test.getChildFile ("VST3"));
        // Only the copy for everyone gets a record. The user's copy has none, yet is expected in
        // the reports below, so the Hub has to find it on disk.
        test.getChildFile ("installed.json").replaceWithText ("{ \"corvale-one\": { \"version\": \"1.5.0\", \"bundle\": \"Corvale One.vst3\" } }\n");
        juce::ZipFile (site.getChildFile ("hub/packages/corvale-one-1.4.2.zip")).uncompressTo (test.getChildFile ("home/.vst3"));
    };
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto test = session.testFolder();

    // Two copies of one product count once: 1 of 24, not 2.
    EXPECT_EQ (session.stateLine ("installed"), "1 of 24: corvale-one 1.4.2") << "the copy hosts load";
    EXPECT_EQ (session.stateLine ("just me"), "corvale-one 1.4.2");
    ASSERT_TRUE (session.command ("open Corvale One").startsWith ("opened")) << session.report();
    EXPECT_EQ (session.stateLine ("page says"), "Hosts load 1.4.2 from ~/.vst3; 1.5.0 for everyone on this computer is hidden by it");
    // The user's folder comes first in the list, matching the order in which hosts look.
    const auto scan = HostScan::of ({ test.getChildFile ("home/.vst3"), test.getChildFile ("VST3") });
    ASSERT_EQ (scan.versions.count ("Corvale One"), 1u) << scan.output;
    EXPECT_EQ (scan.versions.at ("Corvale One"), "1.4.2") << "the host loads the copy the Hub reports";

    ASSERT_TRUE (session.command ("click REMOVE @ page").startsWith ("clicked")) << session.command ("list");
    ASSERT_NE (session.waitForDialog(), "none") << session.report();
    ASSERT_TRUE (session.command ("click Remove @ dialog").startsWith ("clicked")) << session.report();
    const auto reply = session.command ("wait status Removed 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_FALSE (test.getChildFile ("home/.vst3/Corvale One.vst3").exists());
    EXPECT_FALSE (test.getChildFile ("VST3/Corvale One.vst3").exists()) << "every copy the Hub found";
    EXPECT_EQ (session.stateLine ("installed"), "0 of 24");
    // This holds whether the entry alone was taken out or the whole file is gone, because an empty
    // value has no properties either.
    EXPECT_FALSE (juce::JSON::parse (test.getChildFile ("installed.json")).hasProperty ("corvale-one"));
}
