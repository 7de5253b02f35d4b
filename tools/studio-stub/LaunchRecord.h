#pragma once

#include <juce_core/juce_core.h>

/** What the stand-in Studio was started with. It writes this to <out>/launch.json so tests
    can see exactly how the Hub launched it. */
struct LaunchRecord
{
    int pid = 0;
    juce::StringArray arguments;  // argv as received, the program first
    int port = 0;                 // --port, 0 when absent
    juce::String outFolder;       // --out with any surrounding quotes removed; empty when absent
    juce::String aiUrl;           // the VORN_AI_URL environment value, empty when unset

    /** Reads the process's own command line and environment. */
    static LaunchRecord fromCommandLine (int argc, const char* const* argv);

    juce::var toJson() const;

    /** Writes launch.json into outFolder, creating it. Does nothing without --out.
        Returns an error text, empty on success. */
    [[nodiscard]] juce::String writeToOutFolder() const;
};
