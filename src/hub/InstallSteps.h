#pragma once

#include "hub/HubSettings.h"
#include "hub/InstallWorker.h"

/** The install worker's real steps: packages from the maker's web server (shop packages
    from the shop, with the account's token), changes applied in this process in test mode
    or as root, otherwise by this program's own apply step through pkexec, and the temp
    folder removed after each job. */
namespace InstallSteps
{
InstallWorker::Steps make (const HubSettings& settings);

/** The download step alone: a shop package needs an access token ("Sign in to install
    <name>" without one) and takes the owned Studio edition's word for "{edition}". */
PackageDownloadResult download (const InstallWorker::Task& task, const Catalog::Product& product,
                                const std::function<void (float)>& onProgress, const std::function<bool()>& shouldStop);
}
