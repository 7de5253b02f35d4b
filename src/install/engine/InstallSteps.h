#pragma once

#include "install/InstallPlaces.h"
#include "install/engine/InstallWorker.h"
#include "shop/PackageFacts.h"

/** The install worker's real steps: packages from the maker's web server (shop packages
    from the shop, with the signed-in account's token), changes applied in this process in
    test mode, as root or in the user's own places, otherwise by this program's own apply
    step through pkexec, each product's work folder held while the job uses it, and the temp
    folder cleared after each job but for the downloads that broke off part-way, which a
    later job continues, and what another Hub holds. */
namespace InstallSteps
{
/** Where a shop package comes from and what the shop says of it; an empty header when no
    one is signed in. */
struct ShopPackage
{
    juce::String url, header;
    Shop::PackageFacts facts;
};

/** Asks the shop for a package ("shop:..." reference), giving up once `shouldStop` says so. */
using ShopLookup = std::function<ShopPackage (const juce::String& reference, const std::function<bool()>& shouldStop)>;

/** @param executable   this program, started through pkexec for the changes for everyone
    @param appliesHere  test mode: every change is made in this process */
InstallWorker::Steps make (const EnginePlaces& places, const juce::File& executable, bool appliesHere, ShopLookup shop);

/** The download step alone, into `tempFolder`: a shop package takes the owned Studio edition's id for
    "{edition}", needs a sign-in ("Sign in to install <name>" without one) and is checked
    against what the shop says of it as well as the catalog's record. */
PackageDownloadResult download (const ShopLookup& shop, const juce::File& tempFolder, const juce::String& catalogSource,
                                const juce::String& studioEdition, const Catalog::Product& product, PackageDownloadOptions options);
}
