#pragma once

#include "DemoCatalog.h"
#include "PackageBuilder.h"

#include <juce_graphics/juce_graphics.h>

/** Helpers the demo site and the large catalog share for writing their files. */
namespace DemoFiles
{
/** Draws a product's card and pictures into folder/pictures and records them in files. */
[[nodiscard]] juce::String writePictures (const DemoProduct& product, const juce::File& folder, GeneratedFiles& files);

/** Builds the product's package into folder/packages and records it in files. */
[[nodiscard]] juce::String writePackage (const PackageRecipe& recipe, const juce::File& folder, GeneratedFiles& files);

/** The package recipe for a product; the Studio's also needs its program's bytes. */
PackageRecipe packageRecipeFor (const DemoProduct& product);

/** Writes catalog.json into folder, and catalog.json.sig beside it when a signing key is given
    (an existing signature is removed otherwise, so an unsigned copy never keeps a stale one). */
[[nodiscard]] juce::String writeCatalog (const juce::var& catalog, const juce::File& folder, const juce::File& signingKey);

/** Empties folder/pictures and folder/packages, so nothing from an earlier run lingers. */
[[nodiscard]] juce::String prepareFolder (const juce::File& folder);
}
