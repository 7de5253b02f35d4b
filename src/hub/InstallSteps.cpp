#include "hub/InstallSteps.h"

#include "install/ApplyJob.h"
#include "install/ElevatedApply.h"
#include "install/TrustedSource.h"
#include "local/StudioEditions.h"
#include "platform/UserIdentity.h"
#include "shop/ShopClient.h"

namespace InstallSteps
{
PackageDownloadResult download (const InstallWorker::Task& task, const Catalog::Product& product,
                                const std::function<void (float)>& onProgress, const std::function<bool()>& shouldStop)
{
    juce::String shopUrl, shopHeader;
    const auto& address = product.localPackage().url;
    if (address.startsWith ("shop:"))
    {
        if (task.accessToken.isEmpty())
            return { "Sign in to install " + product.name, {} };
        shopUrl = Shop::Client (task.shop).resolve (address.replace ("{edition}", studioEditionWord (task.studioEdition)));
        shopHeader = "Authorization: Bearer " + task.accessToken;
    }

    return downloadPackage (task.catalogSource, product, onProgress, shopUrl, shopHeader, shouldStop);
}

InstallWorker::Steps make (const HubSettings& settings)
{
    InstallWorker::Steps steps;
    steps.download = download;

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
