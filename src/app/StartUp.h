#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

/** The start-up rules that need no window: test folders, the catalog source, the first
    window size and the arguments the Studio gets in test mode. */
namespace StartUp
{
/** With a non-empty `--test-folders`: test mode on for this process and the programs it
    starts (the folder is created, every place moves into it and VORN_HUB_TEST_DIR names
    it). Returns whether test mode is on. */
bool enterTestMode (const juce::StringArray& tokens);

/** The variable the Studio reads the AI service's address from. The Hub itself never
    reads it: it takes `--ai` from its command line. */
inline constexpr const char* studioAiAddressVariable = "VORN_AI_URL";

/** In test mode, a non-empty `--ai` is handed to the Studio the Hub starts, in
    `studioAiAddressVariable`, so it talks to the test's AI service too. */
void exportStudioAiAddress (const juce::StringArray& tokens);

/** The developer catalog of this build, when the running program lies inside the build
    folder and the catalog exists; otherwise the maker's web catalog. */
juce::String defaultCatalogSource (const juce::File& executable, const juce::File& buildFolder);
juce::String defaultCatalogSource();

/** The maker's web server and its fixed places. */
inline constexpr const char* makerWebServer = "https://www.vornaudio.example";
juce::String defaultShopAddress();
juce::String defaultAiAddress();
/** Where the maker offers the Hub for download (the uninstall record names it). */
juce::String downloadPage();

/** The first window size for a display area (none: no primary display). */
juce::Point<int> initialWindowSize (std::optional<juce::Rectangle<int>> displayArea);

/** "--port <port + 1> --out "<test folder>/studio-out"": what the Studio is started with
    when the command port runs in test mode. */
juce::String studioLaunchArguments (int port, const juce::File& testFolder);

/** The words the Studio is started with, each without its quotes: the test-mode
    arguments when both `--test-folders` and a `--port` are given, else none. */
juce::StringArray studioLaunchWords (const juce::StringArray& tokens, const juce::File& testFolder);

/** Where `--snapshot` writes its picture: the word after it, unquoted, taken from
    `workingFolder`. A missing or empty word (or another option in its place) and a word
    naming a folder give an error for standard error instead, and no file. */
struct SnapshotTarget
{
    juce::File file;
    juce::String error;
};
SnapshotTarget snapshotTarget (const juce::StringArray& tokens, const juce::File& workingFolder);

/** The words a Hub that replaced this one starts with: "--updated" alone, or in test mode
    after this run's own words (without an earlier "--updated"), so a scripted run goes on
    in its test folder instead of the user's real ones. */
juce::StringArray updatedArguments (const juce::StringArray& arguments, bool isTestMode);
}
