#include "local/NewerHub.h"

#include <gtest/gtest.h>

TEST (NewerHub, OnlyASignedCatalogWithAPackageAndAHigherVersionOffersIt)
{
    struct Case
    {
        const char* what;
        const char* running;
        const char* offered;
        bool verified;
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        { "newer, numerically (10 above 2)", "0.6.2", "0.6.10", true, "packages/hub.zip", "0.6.10" },
        { "the same version", "0.6.2", "0.6.2", true, "packages/hub.zip", "" },
        { "an older one", "0.6.2", "0.5.9", true, "packages/hub.zip", "" },
        { "an unsigned or developer catalog", "0.6.2", "0.6.10", false, "packages/hub.zip", "" },
        { "no package for this computer", "0.6.2", "0.6.10", true, "", "" },
        { "no version in the catalog", "0.6.2", "", true, "packages/hub.zip", "" },
        { "a build without a version", "", "0.6.10", true, "packages/hub.zip", "" },
    };

    for (const auto& c : cases)
    {
        Catalog::Contents catalog;
        catalog.verified = c.verified;
        catalog.hubVersion = c.offered;
        catalog.hubLinuxPackage.url = c.url;
        EXPECT_EQ (newerHubVersion (catalog, c.running), c.expected) << c.what;
    }
}
