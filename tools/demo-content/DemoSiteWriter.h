#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Where the demo content goes and what it is made from. */
struct DemoSiteOptions
{
    juce::File siteFolder;       // the web root: the catalog goes into its hub/ folder
    juce::File developerFolder;  // the unsigned developer copy, with its own pictures and packages
    juce::File signingKey;       // a PEM private key; a non-existent file leaves the web catalog unsigned
    juce::File studioProgram;    // the stand-in Studio, carried by the Studio's package

    /** Real plugin bundles by "<id>-<version>": the package of a product at that version
        carries it; one for another version is written to the site's releases/ folder as
        "<id>-<version>.zip", for the maker server to publish when asked. */
    std::map<juce::String, juce::File> realBundles;
};

/** Writes the demo catalog and its pictures into both folders, and the packages: every
    product's as a plain file beside the developer copy; beside the web copy only those of
    what isn't sold, while the sold ones go into the site's shop-sim/packages folder, which
    the maker server hands out to accounts that may have them. Returns an error text,
    empty on success. */
[[nodiscard]] juce::String writeDemoSite (const DemoSiteOptions& options);
