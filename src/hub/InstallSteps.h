#pragma once

#include "hub/HubSettings.h"
#include "hub/InstallWorker.h"
#include "hub/ShopConnection.h"

/** The install worker's real steps: packages from the maker's web server (shop packages
    from the shop, with the signed-in account's token), changes applied in this process in
    test mode or as root, otherwise by this program's own apply step through pkexec, each
    product's work folder held while the job uses it, and the temp folder cleared after each
    job but for the downloads that broke off part-way, which a later job continues, and what
    another Hub holds. */
namespace InstallSteps
{
InstallWorker::Steps make (const HubSettings& settings, ShopConnection& shop);

/** The download step alone: a shop package takes the owned Studio edition's word for
    "{edition}", needs a sign-in ("Sign in to install <name>" without one) and is checked
    against what the shop says of it as well as the catalog's record. */
PackageDownloadResult download (ShopConnection& shop, const InstallWorker::Task& task, const Catalog::Product& product,
                                PackageDownloadOptions options);
}
