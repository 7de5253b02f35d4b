#include "local/NewerHub.h"

#include "local/Versions.h"

juce::String newerHubVersion (const Catalog::Contents& catalog, const juce::String& runningVersion)
{
    // Only a signed catalog may replace the program (anyone can write an unsigned one), and
    // only with bytes it vouches for by their digest.
    const auto& package = catalog.hubLinuxPackage;
    const auto isOffered = catalog.verified && runningVersion.isNotEmpty() && catalog.hubVersion.isNotEmpty()
                        && package.url.isNotEmpty() && package.sha256.isNotEmpty()
                        && compareVersions (runningVersion, catalog.hubVersion) < 0;
    return isOffered ? catalog.hubVersion : juce::String();
}

Catalog::Product hubAsProduct (const Catalog::Contents& catalog)
{
    Catalog::Product product;
    product.id = "hub";
    product.name = "VORN AUDIO Hub";
    product.appFolder = "VORN AUDIO Hub";
    product.linuxExe = "VORN AUDIO Hub";
    product.version = catalog.hubVersion;
    product.linuxPackage = catalog.hubLinuxPackage;
    return product;
}
