#include "install/download/PackageDownload.h"

#include "catalog/References.h"
#include "install/JobTexts.h"
#include "install/download/PartialDownloads.h"
#include "install/SpaceChecks.h"
#include "install/unpack/ZipUnpack.h"
#include "platform/FileModes.h"

namespace
{
PackageDownloadResult failure (const juce::String& error)
{
    return { error, {} };
}

juce::String mismatchText (const Catalog::Product& product)
{
    return product.name + "'s download didn't match the catalog. Try again";
}

/** The package as this download fetches and checks it: from `source`, with the catalog's
    digest or, where the catalog gives none, the shop's, and the smaller of the sizes they
    give. Nothing when the two name different digests: no file could match both. */
std::optional<Catalog::Package> packageToFetch (const Catalog::Package& listed, const juce::String& source,
                                                const PackageDownloadOptions& options)
{
    const auto shopSha256 = options.shopSha256.toLowerCase();
    if (listed.sha256.isNotEmpty() && shopSha256.isNotEmpty() && listed.sha256 != shopSha256)
        return std::nullopt;

    Catalog::Package fetched { source, listed.sha256.isNotEmpty() ? listed.sha256 : shopSha256, listed.size };
    if (options.shopSize > 0 && (fetched.size < 1 || options.shopSize < fetched.size))
        fetched.size = options.shopSize;
    return fetched;
}

/** Readies the product's work folder: the part of this package an earlier job kept stays
    (what it can continue from), everything else goes. Failing to make the folder shows up
    when the package file can't be created. */
std::optional<PartialDownloads::Kept> prepareWorkFolder (const juce::File& workFolder, const Catalog::Package& package)
{
    const auto tempFolder = workFolder.getParentDirectory();

    // The elevated step only takes files from a temp folder that no one else can write to.
    if (! tempFolder.isDirectory() && tempFolder.createDirectory())
        FileModes::setMode (tempFolder, 0700);

    const auto kept = PartialDownloads::find (workFolder, package, juce::Time::getCurrentTime());
    if (kept.has_value())
    {
        workFolder.getChildFile ("unpacked").deleteRecursively();
        workFolder.getChildFile (PartialDownloads::noteFileName).deleteFile();
        return kept;
    }

    workFolder.deleteRecursively();
    workFolder.createDirectory();
    return std::nullopt;
}

juce::String fetchError (FetchOutcome outcome, const Catalog::Product& product, const juce::File& workFolder)
{
    switch (outcome)
    {
        case FetchOutcome::fetched: return {};
        case FetchOutcome::notAuthorised: return "Sign in with the account that owns " + product.name + " to install it";
        case FetchOutcome::couldNotWrite: return "Couldn't write to " + workFolder.getFullPathName();
        case FetchOutcome::tooLarge: return mismatchText (product);
        case FetchOutcome::stopped:
        case FetchOutcome::couldNotFetch: break;
    }
    return "Couldn't fetch " + product.name;
}

/** Where the package must have put the product, or an error naming what is missing. */
PackageDownloadResult checkLayout (const Catalog::Product& product, const juce::File& unpacked)
{
    const auto missing = product.name + "'s package has no ";

    if (product.isApp())
    {
        const auto appFolder = unpacked.getChildFile (product.appFolder);
        const auto program = appFolder.getChildFile (product.localExe());
        // A name that climbs out of the unpacked folder is as good as missing.
        if (! appFolder.isAChildOf (unpacked) || ! program.isAChildOf (appFolder)
            || product.localExe().isEmpty() || ! program.existsAsFile())
            return failure (missing + product.localExe());
        return { {}, appFolder.getFullPathName() };
    }

    const auto bundle = unpacked.getChildFile (product.bundle);
    if (product.bundle.isEmpty() || ! bundle.isAChildOf (unpacked) || ! bundle.isDirectory())
        return failure (missing + product.bundle);
    return { {}, bundle.getFullPathName() };
}
}

PackageDownloadResult downloadPackage (const juce::File& tempFolder, const juce::String& catalogSource,
                                       const Catalog::Product& product,
                                       const PackageDownloadOptions& options)
{
    const auto& package = product.localPackage();
    if (package.url.isEmpty())
        return failure (product.name + " isn't available for this computer yet");

    const auto source = options.replacingUrl.isNotEmpty() ? options.replacingUrl
                                                          : Catalog::resolveReference (catalogSource, package.url);

    const auto workFolder = tempFolder.getChildFile (product.id);
    // An id that is empty or names another place would have us delete outside our folder.
    if (product.id.isEmpty() || workFolder.getParentDirectory() != tempFolder)
        return failure ("Couldn't write to " + workFolder.getFullPathName());

    const auto fetching = packageToFetch (package, source, options);
    if (! fetching.has_value())
        return failure (mismatchText (product));

    const auto kept = prepareWorkFolder (workFolder, *fetching);

    FetchRequest request;
    request.source = source;
    request.destination = workFolder.getChildFile (PartialDownloads::packageFileName);
    if (kept.has_value())
        request.continueValidator = kept->validator;
    request.mayContinue = fetching->sha256.isNotEmpty();
    request.extraHeader = options.extraHeader;
    request.expectedSize = fetching->size;
    request.onProgress = options.onProgress;
    request.stop = options.stop;
    request.retries = options.retries;
    if (options.onStatus)
        request.onRetry = [&] (const FetchRetry& retry) {
            options.onStatus (JobTexts::downloadingAgain (product.name, retry.percentKept, retry.reason, retry.tryNumber, retry.tries));
        };

    const auto fetched = fetchPackage (request);

    // A download that broke off part-way is kept for a later job to continue.
    if (fetched.keptBytes > 0 && fetched.validator.isNotEmpty())
        PartialDownloads::keep (workFolder, *fetching, fetched.validator, juce::Time::getCurrentTime());

    if (fetched.outcome == FetchOutcome::stopped)
        return { {}, {}, true };
    if (fetched.outcome != FetchOutcome::fetched)
        return failure (fetchError (fetched.outcome, product, workFolder));

    if (fetching->sha256.isNotEmpty() && fetched.sha256 != fetching->sha256)
        return failure (mismatchText (product));

    // Lanes unpacking side by side share the free space: each reserves its part first.
    SpaceBudget ownBudget (SpaceChecks::freeBytesOnDisk);
    auto& budget = options.unpackBudget != nullptr ? *options.unpackBudget : ownBudget;
    const auto unpacked = workFolder.getChildFile ("unpacked");
    const auto shortage = budget.reserve ({ product.name, unpackedSizeOf (request.destination), workFolder }, unpacked);
    if (shortage.isNotEmpty())
        return failure (shortage);

    const auto unpackError = unpackZip (request.destination, unpacked, options.lanes);
    budget.release (unpacked);
    if (unpackError.isNotEmpty())
        return failure ("Couldn't unpack " + product.name + ": " + unpackError);

    return checkLayout (product, unpacked);
}
