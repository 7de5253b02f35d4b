/*
 * Checks the decisions made while the program starts: window size, catalog source, the Studio's
 * arguments, test folders and the snapshot file. Most of these take their surroundings as
 * arguments and are tested with tables or temporary folders. Test mode is different: it changes
 * environment variables and folder overrides for the whole process, so that test saves what it
 * found and restores it at the end.
 */
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "platform/Folders.h"
#include "support/JucePrinters.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST (StartUp, InitialWindowSize)
{
    struct Case
    {
        // Empty when there is no display to measure.
        std::optional<juce::Rectangle<int>> area;
        int width, height;
    };
    // Each side is the area less 60, held between 820 and 1240 across and between 560 and 880
    // down. For 1366 x 728, 1306 is cut to 1240 and 728 - 60 = 668 stays. For 800 x 600 both
    // minimums win, even though 820 is wider than the display.
    for (auto c : { Case { juce::Rectangle<int> (1366, 728), 1240, 668 },
                    Case { juce::Rectangle<int> (800, 600), 820, 560 },
                    Case { juce::Rectangle<int> (1920, 1080), 1240, 880 },
                    Case { juce::Rectangle<int> (1000, 700), 940, 640 },
                    Case { std::nullopt, 1240, 880 } })
    {
        const auto size = StartUp::initialWindowSize (c.area);
        EXPECT_EQ (size, juce::Point<int> (c.width, c.height)) << (c.area ? c.area->toString() : "no display");
    }
}

TEST (StartUp, DefaultCatalogSourcePrefersTheBuildsDeveloperCatalog)
{
    TempFolder build;
    // Just a path: no such file is written, so the choice rests on where the program lies and not
    // on whether it exists.
    const auto executable = build / "VORN AUDIO Hub";
    const juce::String web = "https://www.vornaudio.example/hub/catalog.json";

    EXPECT_EQ (StartUp::defaultCatalogSource (executable, build.get()), web) << "no developer catalog yet";

    const auto developer = build.write ("_hub/catalog.json", "{}");
    EXPECT_EQ (StartUp::defaultCatalogSource (executable, build.get()), developer.getFullPathName());
    EXPECT_EQ (StartUp::defaultCatalogSource (juce::File ("/usr/bin/hub"), build.get()), web) << "installed elsewhere";

    // Puts a folder under the very name the developer catalog had, so a check for mere existence
    // would be fooled.
    developer.deleteFile();
    developer.createDirectory();
    EXPECT_EQ (StartUp::defaultCatalogSource (executable, build.get()), web) << "a folder is not a catalog";
}

TEST (StartUp, StudioLaunchArgumentsNameTheNextPortAndTheOutputFolder)
{
    // This form is one string, so the folder needs quotes. The word lists below hold each argument
    // separately and have none.
    EXPECT_EQ (StartUp::studioLaunchArguments (9000, juce::File ("/t")), "--port 9001 --out \"/t/studio-out\"");
    // 2147483647 is the largest 32-bit int, so adding 1 needs a wider type. A StringArray gives an
    // empty string for a missing index, so an empty list would fail here without crashing.
    EXPECT_EQ (StartUp::studioLaunchWords (CommandLine::tokenize ("--test-folders /t --port 2147483647"), juce::File ("/t"))[1], "2147483648")
        << "the next port of the largest one the command line can give, without an overflow";

    // Each word reaches the Studio on its own, a folder with a space in it as one word.
    const juce::File folder ("/tmp/run 1");
    EXPECT_EQ (StartUp::studioLaunchWords (CommandLine::tokenize ("--test-folders x --port 9000"), folder),
               juce::StringArray ({ "--port", "9001", "--out", "/tmp/run 1/studio-out" }));
    EXPECT_TRUE (StartUp::studioLaunchWords (CommandLine::tokenize ("--port 9000"), folder).isEmpty()) << "no test mode";
    EXPECT_TRUE (StartUp::studioLaunchWords (CommandLine::tokenize ("--test-folders x"), folder).isEmpty()) << "no port";
}

TEST (StartUp, TestFoldersMoveEveryPlaceIntoOneFolder)
{
    TempFolder folder;
    // Not created here: entering test mode has to do that. The space in the name makes the quotes
    // on the command line necessary.
    const auto test = folder / "run 1";
    // Both are read before anything below can change them.
    const auto previousTestDir = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {});
    const auto previousAi = juce::SystemStats::getEnvironmentVariable ("VORN_AI_URL", {});

    const auto withoutTestMode = CommandLine::tokenize ("--ai http://ai");
    EXPECT_FALSE (StartUp::enterTestMode (withoutTestMode));
    StartUp::exportStudioAiAddress (withoutTestMode);
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("VORN_AI_URL", {}), previousAi) << "--ai alone exports nothing";

    const auto inTestMode = CommandLine::tokenize ("--test-folders \"" + test.getFullPathName() + "\" --ai http://ai");
    // Stops the test on failure, as the checks below would otherwise look at the real folders of
    // this machine.
    ASSERT_TRUE (StartUp::enterTestMode (inTestMode));
    StartUp::exportStudioAiAddress (inTestMode);
    EXPECT_TRUE (test.isDirectory());
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {}), test.getFullPathName());
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("VORN_AI_URL", {}), "http://ai");
    EXPECT_EQ (Folders::vst3Folder(), test.getChildFile ("VST3"));
    EXPECT_EQ (Folders::appsFolder(), test.getChildFile ("Apps"));
    EXPECT_EQ (Folders::installedListFile(), test.getChildFile ("installed.json"));
    EXPECT_EQ (Folders::hubTempFolder(), test.getChildFile ("temp"));
    // The data folder is the test folder itself, while the other places get names of their own
    // inside it.
    EXPECT_EQ (Folders::hubDataFolder(), test);
    EXPECT_EQ (Folders::installedHubFile(), test.getChildFile ("Programs/VORN AUDIO Hub/VORN AUDIO Hub"));
    EXPECT_TRUE (Folders::hasVst3Override());

    // Put the process back as it was for the other tests.
    Folders::setTestFolderOverrides ({});
    Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", previousTestDir);
    Folders::setEnvironmentVariable ("VORN_AI_URL", previousAi);
}

TEST (StartUp, SystemPlacesOutsideTestMode)
{
    // The places below hold only while no test folder is set, whether by the environment or by an
    // override left in the process.
    if (Folders::testFolder() != juce::File())
        GTEST_SKIP() << "the environment puts this run in test mode";

    EXPECT_EQ (Folders::vst3Folder(), juce::File ("/usr/local/lib/vst3"));
    EXPECT_EQ (Folders::appsFolder(), juce::File ("/opt/vorn-audio"));
    EXPECT_EQ (Folders::installedListFile(), juce::File ("/var/lib/TevAudio/Hub/installed.json"));
    // Only the ends are compared, because what comes before them depends on the user and the
    // system.
    EXPECT_TRUE (Folders::hubTempFolder().getFullPathName().endsWith ("/TevAudioHub"));
    EXPECT_TRUE (Folders::hubDataFolder().getFullPathName().endsWith ("/TevAudio/Hub"));
    EXPECT_FALSE (Folders::hasVst3Override());
}

TEST (StartUp, ASnapshotNeedsTheNameOfAPictureNotAFolder)
{
    TempFolder work;
    (work / "pictures").createDirectory();
    struct Case
    {
        const char* commandLine;
        const char* picture;  // nullptr: refused
    };
    // A name is taken relative to the given folder, and its own folder need not exist yet: "shots"
    // is never created. An option after "--snapshot" is not taken for a name, and "." is the
    // working folder itself, refused like "pictures".
    for (const auto& c : { Case { "--snapshot hub.png", "hub.png" },
                           Case { "--snapshot \"shots/the hub.png\" --port 5", "shots/the hub.png" },
                           Case { "--snapshot", nullptr },
                           Case { "--snapshot \"\"", nullptr },
                           Case { "--snapshot \"  \"", nullptr },
                           Case { "--snapshot --port 5", nullptr },
                           Case { "--snapshot pictures", nullptr },
                           Case { "--snapshot .", nullptr } })
    {
        const auto target = StartUp::snapshotTarget (CommandLine::tokenize (c.commandLine), work.get());
        // A refusal has two signs that must agree: an empty file and an error text.
        EXPECT_EQ (target.file, c.picture != nullptr ? work / c.picture : juce::File()) << c.commandLine;
        EXPECT_EQ (target.error.isEmpty(), c.picture != nullptr) << c.commandLine;
    }
}
