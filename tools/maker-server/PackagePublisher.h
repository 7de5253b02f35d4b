#pragma once

#include "CatalogState.h"

/** Makes a new version of a product's package, as if the maker had released one: builds the
    zip in the catalog's layout (its module info carries the new version) and stores it in the
    site's packages folder. */
struct PublishedPackage
{
    CatalogState::PackageRecord record;  // url relative to the catalog, digest and size
    juce::String error;                  // empty on success
};

/** product is the product's catalog object; hubFolder the folder that holds catalog.json,
    shopFolder the one the shop's "shop:" references start from. A product the shop sells
    gets its new package in the shop, under a "shop:" reference again; one sold in editions
    gets a package per edition, under one "{edition}" reference without a digest. When
    releasesFolder holds "<id>-<version>.zip" (a real plugin's package, made with the demo
    content), that package is published instead of a stand-in. */
[[nodiscard]] PublishedPackage publishPackage (const juce::var& product, const juce::String& version,
                                               const juce::File& hubFolder, const juce::File& shopFolder,
                                               const juce::File& releasesFolder = {});

/** True for the versions and ids that may become part of a file name: letters, digits, ".",
    "-" and "_", not starting with a dot. */
bool isSafeFileNamePart (const juce::String& text);
