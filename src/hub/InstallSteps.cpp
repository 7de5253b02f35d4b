/*
 * Builds the functions that `InstallWorker` calls on its own thread while a job runs. `make`
 * copies what it needs from the settings into them, so they don't depend on the settings object
 * afterwards, but they refer to the shop connection, which must outlive the worker. For each
 * product the worker calls the hold step, then the download, and later applies the entries in up
 * to two groups, one per scope. It lets go of its holds before it calls the clean-up.
 */
#include "hub/InstallSteps.h"

#include "install/ApplyJob.h"
#include "install/ElevatedApply.h"
#include "install/JobTexts.h"
#include "install/PartialDownloads.h"
#include "install/TempFolderLocks.h"
#include "install/TrustedSource.h"
#include "local/StudioEditions.h"
#include "platform/UserIdentity.h"

namespace InstallSteps
{
PackageDownloadResult download (ShopConnection& shop, const InstallWorker::Task& task, const Catalog::Product& product,
                                PackageDownloadOptions options)
{
    const auto& address = product.localPackage().url;
    if (! address.startsWith ("shop:"))
        return downloadPackage (task.catalogSource, product, options);

    const auto access = shop.packageAccess (address.replace ("{edition}", studioEditionWord (task.studioEdition)),
                                            options.shouldStop);
    // This error ends the whole job, not just this product: the worker keeps the first one and
    // stops the other lanes.
    if (access.header.isEmpty())
        return { "Sign in to install " + product.name, {} };
    // `options` is this call's own copy, so the caller's stay as they were.
    options.replacingUrl = access.url;
    options.extraHeader = access.header;
    options.shopSha256 = access.facts.sha256;
    options.shopSize = access.facts.size;
    return downloadPackage (task.catalogSource, product, options);
}

InstallWorker::Steps make (const HubSettings& settings, ShopConnection& shop)
{
    InstallWorker::Steps steps;
    steps.download = [&shop] (const InstallWorker::Task& task, const Catalog::Product& product,
                              const PackageDownloadOptions& options) { return download (shop, task, product, options); };

    steps.checkSpace = [] (const std::vector<SpaceChecks::Need>& needs) {
        return SpaceChecks::shortageFor (needs, SpaceChecks::freeBytesOnDisk);
    };
    steps.downloadFolder = settings.tempFolder;
    steps.forEveryone = settings.places;
    steps.justForMe = settings.userPlaces;

    steps.apply = [appliesHere = settings.isTestMode, tempFolder = settings.tempFolder, executable = settings.executable,
                   userPlaces = settings.userPlaces] (const std::vector<JobEntry>& entries, InstallScope scope) {
        // Just for this user: the same apply step, made by the Hub itself as the user.
        if (scope == InstallScope::justMe)
            return applyJobEntries (entries, TrustedSource::ofInvokingUser(), userPlaces);
        // Reached only for changes for everyone, as the scope is tested first: a root user's own
        // installs still go to `userPlaces`.
        if (appliesHere || UserIdentity::isAdministrator())
            return applyJobEntries (entries, TrustedSource::ofInvokingUser());
        return applyElevated (entries, tempFolder, executable);
    };

    // The time is read at each clean-up, not when the steps are made.
    steps.cleanUp = [tempFolder = settings.tempFolder] { PartialDownloads::tidy (tempFolder, juce::Time::getCurrentTime()); };

    // The package lands in the folder named after the product's id (see downloadPackage).
    steps.holdWorkFolder = [tempFolder = settings.tempFolder] (const Catalog::Product& product, const PackageDownloadOptions& options) {
        // The last callback refers to `product` and `options` by reference, so it is valid only
        // during this call.
        return TempFolderLocks::hold (tempFolder, product.id, options.shouldStop, [&] {
            if (options.onStatus)
                options.onStatus (JobTexts::waitingForAnotherHub (product.name));
        });
    };
    return steps;
}
}
