// The Hub's own small files when one can't be read: kept aside, never written over, and
// named in the status line. The real Hub against the maker server.

#include "e2e/HubSession.h"

#include <gtest/gtest.h>

namespace
{
/** The one file in `folder` that was kept aside for `stem` ("installed", "install-for"). */
juce::File keptAside (const juce::File& folder, const juce::String& stem)
{
    const auto found = folder.findChildFiles (juce::File::findFiles, false, stem + ".unreadable-*.json");
    return found.size() == 1 ? found[0] : juce::File();
}

juce::String keptAsideText (const juce::File& file, const juce::File& copy)
{
    return file.getFileName() + " couldn't be read, so it was kept as " + copy.getFileName() + " in "
         + file.getParentDirectory().getFullPathName();
}
}

TEST (EndToEndOwnFiles, AFileItCantReadIsKeptAsideAndTheStatusLineSaysWhere)
{
    // A list a hand edit left with a trailing comma, naming a product whose bundle carries no
    // version of its own; and the install choice, cut short.
    const juce::String brokenList = "{\n  \"marlow\": { \"version\": \"2.0.5\", \"bundle\": \"Marlow.vst3\" },\n}\n";
    const juce::String brokenChoice = "{ \"installFor\": \"just-";
    HubSession::Options options;
    options.prepareTestFolder = [&] (const juce::File& testFolder) {
        testFolder.getChildFile ("installed.json").replaceWithText (brokenList, false, false, nullptr);
        testFolder.getChildFile ("install-for.json").replaceWithText (brokenChoice, false, false, nullptr);
        testFolder.getChildFile ("VST3/Marlow.vst3/Contents/Resources").createDirectory();
    };
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto folder = session.testFolder();

    // Read at the start: the choice is kept aside and named after the catalog's count.
    auto reply = session.command ("wait status install-for.json 20");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    const auto choiceCopy = keptAside (folder, "install-for");
    ASSERT_TRUE (choiceCopy.existsAsFile()) << session.report();
    EXPECT_EQ (choiceCopy.loadFileAsString(), brokenChoice);
    EXPECT_EQ (session.stateLine ("status"),
               "24 VORN AUDIO products. " + keptAsideText (folder.getChildFile ("install-for.json"), choiceCopy));

    // The scan only looks: the list stays as it is until a job writes it.
    EXPECT_EQ (folder.getChildFile ("installed.json").loadFileAsString(), brokenList);

    // An install keeps the list aside before it records anything, and says so after its result.
    ASSERT_TRUE (session.command ("click Install @ penthal-hall").startsWith ("clicked")) << session.report();
    reply = session.command ("wait status Installed 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    const auto listCopy = keptAside (folder, "installed");
    ASSERT_TRUE (listCopy.existsAsFile()) << session.report();
    EXPECT_EQ (listCopy.loadFileAsString(), brokenList) << "marlow's record is kept";
    EXPECT_EQ (session.stateLine ("status"),
               "Installed Penthal Hall. Rescan plugins in your music software to see the change. "
                   + keptAsideText (folder.getChildFile ("installed.json"), listCopy));
    const auto list = juce::JSON::parse (folder.getChildFile ("installed.json"));
    EXPECT_TRUE (list.hasProperty ("penthal-hall")) << list.toString();
}
