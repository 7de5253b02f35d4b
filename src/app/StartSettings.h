#pragma once

#include "hub/HubSettings.h"

#include <juce_core/juce_core.h>

/** The windowed Hub's settings, worked out once from the command line and what this
    program and computer are. The rule is a pure function so every option is tested
    without a window or the real folders. */
namespace StartSettings
{
/** Everything besides the command line that the settings come from, read once test mode
    is decided (the folders depend on it). */
struct Surroundings
{
    juce::String version;               // the Hub's own, as the build names it
    juce::File executable;              // this program, started again to apply jobs
    juce::StringArray arguments;        // the program's own words, as the system passed them
    juce::String defaultCatalogSource;  // used when there is no `--catalog`
    InstallFolders places, userPlaces;  // for everyone, and just for this user
    juce::File tempFolder, dataFolder;
    juce::File testFolder;           // empty outside test mode
    juce::File userStudioTokenFile;  // the Studio's hand-off file outside test mode
};

/** What this program and computer are right now: asks the folder accessors. */
Surroundings ofThisProgram (const juce::String& version, const juce::StringArray& arguments);

/** The settings for a start with these command-line tokens. Test mode is a non-empty
    `--test-folders`; a command port in test mode also keeps checkout pages out of the
    browser and gives the Studio its test arguments. */
HubSettings forStart (const juce::StringArray& tokens, const Surroundings& around);
}
