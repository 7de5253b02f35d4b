#pragma once

#include <juce_core/juce_core.h>

/** Where the demo content goes and what it is made from. */
struct DemoSiteOptions
{
    juce::File siteFolder;       // the web root: the catalog goes into its hub/ folder
    juce::File developerFolder;  // the unsigned developer copy, with its own pictures and packages
    juce::File signingKey;       // a PEM private key; a non-existent file leaves the web catalog unsigned
    juce::File studioProgram;    // the stand-in Studio, carried by the Studio's package
};

/** Writes the demo catalog, its pictures and one package per product into both folders.
    Returns an error text, empty on success. */
[[nodiscard]] juce::String writeDemoSite (const DemoSiteOptions& options);
