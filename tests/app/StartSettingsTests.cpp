/*
 * Checks how StartSettings::forStart turns command-line tokens and facts about the computer into
 * the settings of one start. The facts come from a made-up computer, so the results do not depend
 * on the real machine or its environment. One test follows what test mode and a port change
 * together; the other checks that addresses given by the user stay apart from the built-in ones
 * and that places pass through.
 */
#include "app/CommandLine.h"
#include "app/StartSettings.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

namespace
{
// Every path is different, so a setting filled from the wrong field shows up as a mismatch. The
// paths are only compared as names.
StartSettings::Surroundings someComputer()
{
    StartSettings::Surroundings around;
    around.version = "1.2.3";
    around.executable = juce::File ("/opt/hub/VORN AUDIO Hub");
    // "--updated" stands in the middle on purpose: a test run has to drop it there and add one at
    // the end. These words are separate from the tokens given to forStart.
    around.arguments = { "--test-folders", "/t", "--updated", "--port", "9000" };
    around.defaultCatalogSource = "https://maker/hub/catalog.json";
    around.places = { juce::File ("/vst3"), juce::File ("/apps"), juce::File ("/lists/installed.json"), juce::File ("/menu") };
    around.userPlaces = { juce::File ("/home/u/.vst3"), juce::File ("/home/u/apps"), juce::File ("/home/u/installed.json"), {} };
    around.tempFolder = juce::File ("/tmp/hub");
    around.dataFolder = juce::File ("/home/u/data");
    around.testFolder = juce::File ("/t");
    around.userStudioTokenFile = juce::File ("/home/u/keys.settings");
    return around;
}
}

TEST (StartSettings, OptionsAndTestMode)
{
    // A Hub that replaces this one starts with "--updated" last; only a test run passes its
    // own words on (without the "--updated" it may have been started with itself).
    const juce::StringArray noWords, updatedAlone { "--updated" };
    // Built from someComputer's arguments, not from the command line of the case. That is why
    // "--port 9000" is in it even for cases that name no port.
    const juce::StringArray testRunAgain { "--test-folders", "/t", "--port", "9000", "--updated" };
    const juce::StringArray studioWords { "--port", "9001", "--out", "/t/studio-out" };
    struct Case
    {
        const char* commandLine;
        bool testMode, opensBrowser;
        const char* studioTokenFile;
        // References to the lists declared above, which outlive the table.
        const juce::StringArray& studioArguments;
        const juce::StringArray& updatedArguments;
    };
    // Test mode needs a folder that isn't empty, so the third case is an ordinary start. Only test
    // mode together with a usable port keeps the browser closed and gives the Studio words of its
    // own, with port 9000 + 1 = 9001. In the last case "x" is no port, so it behaves like test
    // mode without one.
    for (const auto& c : { Case { "", false, true, "/home/u/keys.settings", noWords, updatedAlone },
                           Case { "--port 9000", false, true, "/home/u/keys.settings", noWords, updatedAlone },
                           Case { "--test-folders \"\" --port 9000", false, true, "/home/u/keys.settings", noWords, updatedAlone },
                           Case { "--test-folders /t", true, true, "/t/studio-keys.settings", noWords, testRunAgain },
                           Case { "--test-folders /t --port 9000", true, false, "/t/studio-keys.settings", studioWords, testRunAgain },
                           Case { "--port x --test-folders /t", true, true, "/t/studio-keys.settings", noWords, testRunAgain } })
    {
        const auto settings = StartSettings::forStart (CommandLine::tokenize (c.commandLine), someComputer());
        EXPECT_EQ (settings.isTestMode, c.testMode) << c.commandLine;
        EXPECT_EQ (settings.opensBrowser, c.opensBrowser) << c.commandLine;
        EXPECT_EQ (settings.studioTokenFile, juce::File (c.studioTokenFile)) << c.commandLine;
        EXPECT_EQ (settings.studioArguments, c.studioArguments) << c.commandLine;
        EXPECT_EQ (settings.updatedArguments, c.updatedArguments) << c.commandLine;
    }
}

TEST (StartSettings, AddressesAndPlaces)
{
    const auto around = someComputer();
    // Without options the catalog comes from the computer's default, and both overrides stay
    // empty, which means nothing was given.
    const auto plain = StartSettings::forStart ({}, around);
    EXPECT_EQ (plain.catalogSource, "https://maker/hub/catalog.json");
    EXPECT_EQ (plain.shopOverride, "");
    EXPECT_EQ (plain.aiOverride, "");
    EXPECT_EQ (plain.defaultShop, "https://www.vornaudio.example/shop-sim");
    EXPECT_EQ (plain.defaultAi, "https://www.vornaudio.example/ai");

    // Quoted values arrive without their quotes. An override does not replace the built-in
    // address: both are kept side by side.
    const auto given = StartSettings::forStart (CommandLine::tokenize ("--shop 'http://s' --catalog \"/a b/c.json\" --ai http://a"), around);
    EXPECT_EQ (given.catalogSource, "/a b/c.json");
    EXPECT_EQ (given.shopOverride, "http://s");
    EXPECT_EQ (given.aiOverride, "http://a") << "the Hub's own AI address, in test mode or not";
    EXPECT_EQ (given.defaultShop, plain.defaultShop) << "the built-in addresses stay for a catalog that names none";

    // The places and the program's own facts pass through unchanged.
    EXPECT_EQ (given.places.vst3Folder, around.places.vst3Folder);
    EXPECT_EQ (given.places.menuFolder, around.places.menuFolder);
    EXPECT_EQ (given.userPlaces.installedListFile, around.userPlaces.installedListFile);
    EXPECT_EQ (given.tempFolder, around.tempFolder);
    EXPECT_EQ (given.dataFolder, around.dataFolder);
    EXPECT_EQ (given.executable, around.executable);
    EXPECT_EQ (given.version, "1.2.3");
}
