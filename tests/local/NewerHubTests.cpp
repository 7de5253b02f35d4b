/*
 * Checks when newerHubVersion offers a newer Hub: a table of running and offered versions becomes
 * one Catalog::Contents per row, and the answer is the offered version or an empty string.
 */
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
        const char* sha256;
        const char* expected;
    };
    // The first row gets an offer; each later row changes one of its inputs, so a wrong answer
    // points at that input. Compared as text, "0.6.10" would sort before "0.6.2" and the first row
    // would fail.
    const Case cases[] = {
        { "newer, numerically (10 above 2)", "0.6.2", "0.6.10", true, "packages/hub.zip", "ab12", "0.6.10" },
        { "the same version", "0.6.2", "0.6.2", true, "packages/hub.zip", "ab12", "" },
        { "an older one", "0.6.2", "0.5.9", true, "packages/hub.zip", "ab12", "" },
        { "an unsigned or developer catalog", "0.6.2", "0.6.10", false, "packages/hub.zip", "ab12", "" },
        { "no package for this computer", "0.6.2", "0.6.10", true, "", "ab12", "" },
        { "no version in the catalog", "0.6.2", "", true, "packages/hub.zip", "ab12", "" },
        { "a build without a version", "", "0.6.10", true, "packages/hub.zip", "ab12", "" },
        { "a package without a digest", "0.6.2", "0.6.10", true, "packages/hub.zip", "", "" },
    };

    for (const auto& c : cases)
    {
        Catalog::Contents catalog;
        catalog.verified = c.verified;
        catalog.hubVersion = c.offered;
        catalog.hubLinuxPackage.url = c.url;
        catalog.hubLinuxPackage.sha256 = c.sha256;
        EXPECT_EQ (newerHubVersion (catalog, c.running), c.expected) << c.what;
    }
}
