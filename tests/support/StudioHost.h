#pragma once

#include "support/Commands.h"
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <map>

/** The stand-in Studio as a plugin host, asked from outside as a script would: what it
    loads from a set of folders. */
struct HostScan
{
    std::map<juce::String, juce::String> versions;  // plugin name to version, of what loaded
    std::map<juce::String, juce::String> failures;  // bundle file name to why it didn't load
    juce::var json;                                  // plugins.json as written
    juce::String output;                             // what the host printed

    /** Runs `elvarin-studio --scan-only` on the folders, in order. */
    static HostScan of (const juce::Array<juce::File>& folders)
    {
        HostScan scan;
        TempFolder out;
        juce::StringArray words { juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("bin/elvarin-studio").getFullPathName(), "--scan-only" };
        for (const auto& folder : folders)
            words.addArray ({ "--plugin-folder", folder.getFullPathName() });
        words.addArray ({ "--out", out.get().getFullPathName() });
        runCommand (words, &scan.output, 60000);

        scan.json = juce::JSON::parse (out / "plugins.json");
        if (const auto* plugins = scan.json.getProperty ("plugins", {}).getArray())
            for (const auto& plugin : *plugins)
                scan.versions[plugin.getProperty ("name", {}).toString()] = plugin.getProperty ("version", {}).toString();
        if (const auto* failures = scan.json.getProperty ("failures", {}).getArray())
            for (const auto& failure : *failures)
                scan.failures[juce::File (failure.getProperty ("bundle", {}).toString()).getFileName()] = failure.getProperty ("reason", {}).toString();
        return scan;
    }
};
