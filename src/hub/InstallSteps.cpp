#include "hub/InstallSteps.h"

#include "install/ApplyJob.h"
#include "install/ElevatedApply.h"
#include "install/TrustedSource.h"
#include "local/StudioEditions.h"
#include "platform/UserIdentity.h"

namespace InstallSteps
{
PackageDownloadResult download (ShopConnection& shop, const InstallWorker::Task& task, const Catalog::Product& product,
                                const std::function<void (float)>& onProgress, const std::function<bool()>& shouldStop)
{
    const auto& address = product.localPackage().url;
    if (! address.startsWith ("shop:"))
        return downloadPackage (task.catalogSource, product, onProgress, {}, {}, shouldStop);

    const auto access = shop.packageAccess (address.replace ("{edition}", studioEditionWord (task.studioEdition)));
    if (access.header.isEmpty())
        return { "Sign in to install " + product.name, {} };
    return downloadPackage (task.catalogSource, product, onProgress, access.url, access.header, shouldStop);
}

InstallWorker::Steps make (const HubSettings& settings, ShopConnection& shop)
{
    InstallWorker::Steps steps;
    steps.download = [&shop] (const InstallWorker::Task& task, const Catalog::Product& product,
                              const std::function<void (float)>& onProgress, const std::function<bool()>& shouldStop) {
        return download (shop, task, product, onProgress, shouldStop);
    };

    steps.apply = [appliesHere = settings.isTestMode, tempFolder = settings.tempFolder,
                   executable = settings.executable] (const std::vector<JobEntry>& entries) {
        if (appliesHere || UserIdentity::isAdministrator())
            return applyJobEntries (entries, TrustedSource::ofInvokingUser());
        return applyElevated (entries, tempFolder, executable);
    };

    steps.cleanUp = [tempFolder = settings.tempFolder] { tempFolder.deleteRecursively(); };
    return steps;
}
}
