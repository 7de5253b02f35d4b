#pragma once

#include "DemoProducts.h"

/** A picture file made for a product, as the catalog names it. */
struct GeneratedPicture
{
    juce::String url;  // relative to the catalog, "pictures/..."
    juce::String caption;
    int width = 0;
    int height = 0;
};

/** Where a catalog says a package lies, with its digest and size. */
struct GeneratedPackage
{
    juce::String url;
    juce::String sha256;  // empty: the Hub checks no digest
    juce::int64 size = 0;
};

/** The files made for one product: its package and its pictures. */
struct GeneratedFiles
{
    GeneratedPackage package;      // a plain file beside the catalog, "packages/..."
    GeneratedPackage shopPackage;  // "shop:..." for what the web copy sells; empty url when it isn't sold
    juce::String cardUrl;
    std::vector<GeneratedPicture> pictures;
    std::vector<GeneratedPackage> earlierPackages;  // one per earlier version, in its order
};

/** The catalog document for the products and their files (same order in both lists).
    The developer copy says so with "developer": true and names the plain package of every
    product; the web copy names the shop's package of what is sold. */
juce::var makeCatalogJson (const std::vector<DemoProduct>& products, const std::vector<GeneratedFiles>& files,
                           bool isDeveloperCopy);
