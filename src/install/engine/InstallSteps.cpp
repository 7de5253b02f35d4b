/*
 * Fills the worker's steps with functions that do the real work, each capturing its own copies of
 * the folders and settings it needs, so the arguments of make needn't outlive the call. For an
 * install the worker checks the space, holds each work folder, downloads into it, checks the space
 * again, applies the changes and cleans up.
 */
#include "install/engine/InstallSteps.h"

#include "install/apply/ApplyJob.h"
#include "install/apply/ElevatedApply.h"
#include "install/JobTexts.h"
#include "install/download/PartialDownloads.h"
#include "install/TempFolderLocks.h"
#include "install/apply/TrustedSource.h"
#include "platform/UserIdentity.h"

namespace InstallSteps
{
PackageDownloadResult download (const ShopLookup& shop, const juce::File& tempFolder, const juce::String& catalogSource,
                                const juce::String& studioEdition, const Catalog::Product& product, PackageDownloadOptions options)
{
    const auto& address = product.localPackage().url;
    if (! address.startsWith ("shop:"))
        return downloadPackage (tempFolder, catalogSource, product, options);

    // An edition of "pro" turns "shop:x/{edition}" into "shop:x/pro"; a reference without the
    // placeholder goes through unchanged. The lookup polls the job's stop signal, so a cancel can
    // end it.
    const auto access = shop (address.replace ("{edition}", studioEdition), [stop = options.stop] { return StopSignals::isRaised (stop); });
    if (access.header.isEmpty())
        return { "Sign in to install " + product.name, {} };
    // The options came in by value, so one product's address and header never reach another's
    // download.
    options.replacingUrl = access.url;
    options.extraHeader = access.header;
    options.shopSha256 = access.facts.sha256;
    options.shopSize = access.facts.size;
    return downloadPackage (tempFolder, catalogSource, product, options);
}

InstallWorker::Steps make (const EnginePlaces& places, const juce::File& executable, bool appliesHere, ShopLookup shop)
{
    InstallWorker::Steps steps;
    steps.download = [shop = std::move (shop), tempFolder = places.tempFolder] (
                         const InstallJob& job, const Catalog::Product& product, const PackageDownloadOptions& options) {
        return download (shop, tempFolder, job.catalogSource, job.studioEdition, product, options);
    };

    steps.checkSpace = [] (const std::vector<SpaceChecks::Need>& needs) {
        return SpaceChecks::shortageFor (needs, SpaceChecks::freeBytesOnDisk);
    };

    steps.apply = [appliesHere, tempFolder = places.tempFolder, executable] (const std::vector<JobEntry>& entries,
                                                                             const InstallPlaces& where, const StopSignal& closing) {
        // Just for this user: the same apply step, made by the Hub itself as the user.
        if (where.scope == InstallScope::justMe || appliesHere || UserIdentity::isAdministrator())
            return ApplyResult { applyJobEntries (entries, TrustedSource { tempFolder, UserIdentity::invokingUserId() }, where.folders) };
        // Only this path is given the closing signal; changes made in this process run to their
        // end once begun.
        return applyElevated (entries, { tempFolder, executable }, closing);
    };

    // The time is read at each clean-up, not when the steps are made, so a kept part's age is
    // right however long the Hub has been running.
    steps.cleanUp = [tempFolder = places.tempFolder] { PartialDownloads::tidy (tempFolder, juce::Time::getCurrentTime()); };

    // The package lands in the folder named after the product's id (see downloadPackage).
    steps.holdWorkFolder = [tempFolder = places.tempFolder] (const Catalog::Product& product, const PackageDownloadOptions& options) {
        return TempFolderLocks::hold (tempFolder, product.id, options.stop, [&] {
            if (options.onStatus)
                options.onStatus (JobTexts::waitingForAnotherHub (product.name));
        });
    };
    return steps;
}
}
