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

/** The files made for one product: its package and its pictures. */
struct GeneratedFiles
{
    juce::String packageUrl;  // relative to the catalog, "packages/..."
    juce::String packageSha256;
    juce::int64 packageSize = 0;
    juce::String cardUrl;
    std::vector<GeneratedPicture> pictures;
};

/** The catalog document for the products and their files (same order in both lists).
    The developer copy says so with "developer": true. */
juce::var makeCatalogJson (const std::vector<DemoProduct>& products, const std::vector<GeneratedFiles>& files,
                           bool isDeveloperCopy);
