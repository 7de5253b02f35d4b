#pragma once

#include <juce_core/juce_core.h>

/** What goes into one product's package zip. A plugin package holds its VST3 bundle folder
    at the top (a stand-in, or a real one built from source); an application package holds the application's folder with the program
    directly inside it (and, for an application sold in editions, a file naming the edition,
    so that one can tell which edition was installed). */
struct PackageRecipe
{
    juce::String productId;
    juce::String name;
    juce::String version;
    juce::String kindKey;            // "instrument", "effect", "songwriting" or "studio"
    juce::String bundle;             // plugins: "<name>.vst3"
    juce::String appFolder;          // applications: the folder at the top of the zip
    juce::String appExe;             // applications: the Windows program (a placeholder here)
    juce::String linuxExe;           // applications: the Linux program, stored executable
    juce::MemoryBlock linuxProgram;  // applications: the Linux program's bytes
    juce::String edition;            // applications: written into the app folder as edition.txt; empty: no such file
    int pluginBinarySize = 0;        // the plugin's placeholder library in bytes; 0 picks a size from the id
    juce::File realBundle;           // plugins: a built VST3 bundle to carry instead of the stand-in one

    bool isApp() const noexcept { return appFolder.isNotEmpty(); }
};

struct BuiltPackage
{
    juce::MemoryBlock zip;
    juce::String sha256;  // of zip, lower case
    juce::String error;   // empty on success
};

/** Builds the zip in memory. The same recipe always gives the same bytes (fixed entry times
    and order), so a package's digest is stable from one build to the next. */
[[nodiscard]] BuiltPackage buildPackage (const PackageRecipe& recipe);

/** The file inside an application's folder that names its edition ("studio-pro\n"). */
inline constexpr const char* editionFileName = "edition.txt";

/** The file name packages are stored under: "<id>-<version>.zip". */
juce::String packageFileName (const juce::String& productId, const juce::String& version);
