#pragma once

#include "catalog/CatalogModel.h"
#include "install/download/PackageFetch.h"
#include "install/unpack/SpaceBudget.h"

#include <functional>

class LanePool;

/** What a package download left behind: an error for the user (empty on success) and,
    on success, the absolute path of the unpacked bundle or app folder. `stopped` when it
    ended because it was told to stop. */
struct PackageDownloadResult
{
    juce::String error;
    juce::String from;
    bool stopped = false;
};

/** How a package download reports and where it may come from instead. */
struct PackageDownloadOptions
{
    std::function<void (float)> onProgress;           // 0 to 1 as the bytes arrive; may be empty
    /** Raised, it ends the transfer and every pause of the download (before a retry, while
        another Hub holds its folder) at once; may be null. */
    const StopSignal* stop = nullptr;
    std::function<void (const juce::String&)> onStatus;  // a line for the status bar (a retry); may be empty
    juce::String replacingUrl;  // fetched instead of the catalog's package address (a shop package)
    juce::String extraHeader;   // "Name: value", sent with a web request (a shop package)
    /** What the shop says of a shop package, checked like the catalog's record: its SHA-256
        (lower-case hexadecimal; empty when the shop gave none) and its size (0: none). */
    juce::String shopSha256;
    juce::int64 shopSize = 0;
    RetryPlan retries;
    /** The free space of the temp folder that the job's downloads unpack into side by side;
        may be null: then this download checks the free space on its own. */
    SpaceBudget* unpackBudget = nullptr;
    /** The threads its unpacking may share; null: it unpacks on the calling thread. */
    LanePool* lanes = nullptr;
};

/** Fetches the product's package for this computer into its own folder below the Hub's
    temp folder `tempFolder`, checks it against the catalog's digest (worked out as it arrives) and the
    shop's, and unpacks it, ready for the elevated step to copy. Runs on the install worker;
    blocks for the whole transfer. Nothing is unpacked unchecked, nor when the unpacked
    files would not fit beside the package. A package never grows past the size the catalog
    or the shop gives.

    `catalogSource` is where the catalog came from, for packages named relative to it.
    Nothing outside the temp folder is touched. */
[[nodiscard]] PackageDownloadResult downloadPackage (const juce::File& tempFolder, const juce::String& catalogSource,
                                                     const Catalog::Product& product,
                                                     const PackageDownloadOptions& options = {});
