#pragma once

#include <juce_core/juce_core.h>

/** Writes a made-up catalog of productCount products into folder (catalog.json, its
    signature when signingKey exists, a few shared pictures and a tiny package per product),
    for measuring how the Hub copes with a big catalog. Returns an error text, empty on success. */
[[nodiscard]] juce::String writeLargeCatalog (int productCount, const juce::File& folder, const juce::File& signingKey);
