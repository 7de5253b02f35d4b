#pragma once

#include "ShopAccounts.h"

/** Which product a shop package belongs to, read from the "shop:" references of the catalog
    the server serves, and who may have it. */
namespace ShopPackages
{
struct Package
{
    juce::String productId;  // empty: no product names this package
    juce::String edition;    // for a product sold in editions, the edition whose package it is
};

/** The package whose "shop:" reference is path ("/packages/<file>"). A reference with
    "{edition}" in it stands for one package per edition of its product. */
Package find (const juce::var& catalog, const juce::String& path);

/** True when the account may download the package: it owns the product; for an edition,
    it is the free one, or the account owns it or an edition listed after it (which
    includes everything the earlier ones have). */
bool mayDownload (const juce::var& catalog, const Package& package, const ShopAccounts::Profile& account);

inline constexpr const char* editionPlaceholder = "{edition}";
}
