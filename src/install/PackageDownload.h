#pragma once

#include "catalog/CatalogModel.h"

#include <functional>

/** What a package download left behind: an error for the user (empty on success) and,
    on success, the absolute path of the unpacked bundle or app folder. */
struct PackageDownloadResult
{
    juce::String error;
    juce::String from;
};

/** Fetches the product's package for this computer into its own folder below the Hub's
    temp folder, checks it against the catalog's digest and unpacks it, ready for the
    elevated step to copy. Runs on the install worker; blocks for the whole transfer.

    `catalogSource` is where the catalog came from, for packages named relative to it.
    `onProgress` (may be empty) gets 0 to 1 as the bytes arrive. A non-empty
    `replacingUrl` is fetched instead of the catalog's package address, and a non-empty
    `extraHeader` ("Name: value") is sent with a web request; both serve shop packages.
    `shouldStop` (may be empty) ends a transfer early, failing like a cut connection.
    Nothing outside the temp folder is touched. */
[[nodiscard]] PackageDownloadResult downloadPackage (const juce::String& catalogSource,
                                                     const Catalog::Product& product,
                                                     const std::function<void (float)>& onProgress = {},
                                                     const juce::String& replacingUrl = {},
                                                     const juce::String& extraHeader = {},
                                                     const std::function<bool()>& shouldStop = {});
