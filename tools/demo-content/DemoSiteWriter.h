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

/** Writes the demo catalog and its pictures into both folders, and the packages: every
    product's as a plain file beside the developer copy; beside the web copy only those of
    what isn't sold, while the sold ones go into the site's shop-sim/packages folder, which
    the maker server hands out to accounts that may have them. Returns an error text,
    empty on success. */
[[nodiscard]] juce::String writeDemoSite (const DemoSiteOptions& options);
