/*
 * Checks how statusFor combines catalog, storefront and account into a ProductStatus, and how
 * mayInstall and isInstallable decide from it. The helpers make one product and a storefront
 * listing one id. The first tests look at ownership and price; the tables then go through who may
 * buy and who may install. Ownership comes in two strengths: owned follows the storefront alone,
 * while ownedOnAccount also needs a signed-in account and is the one that lets a paid product be
 * installed.
 */
#include "local/ProductStatus.h"

#include "LocalTestProducts.h"

#include <gtest/gtest.h>

// Everything here is local to this file, so suites and helpers never meet another file's.
namespace
{
using LocalTestProducts::plugin;

// Lists a single id, so any other product is unknown to this shop. The name is made different from
// the catalog's on purpose of telling them apart.
Shop::Storefront storefrontListing (const juce::String& id, double price, bool owned)
{
    Shop::Storefront storefront;
    storefront.ok = true;
    storefront.products[id] = { "Shop name of " + id, price, owned };
    return storefront;
}

// Leaves free as it is by default, so the product is a paid one even if the price passed in is 0.
Catalog::Product paidPlugin (double price = 49.0)
{
    auto product = plugin ("aurora", "Aurora.vst3");
    product.price = price;
    return product;
}

Catalog::Product freePlugin()
{
    auto product = plugin ("breeze", "Breeze.vst3");
    product.free = true;
    return product;
}

TEST (ProductStatusFor, FreeProductIsNeverOwnedEvenWhenTheStorefrontSaysSo)
{
    // The shop says owned and the account is signed in, which is all a paid product needs to be
    // owned. The free flag alone makes the difference.
    const auto storefront = storefrontListing ("breeze", 0.0, true);
    const auto status = statusFor (freePlugin(), false, &storefront, true, false);

    EXPECT_TRUE (status.free);
    EXPECT_FALSE (status.owned);
    EXPECT_FALSE (status.ownedOnAccount);
}

TEST (ProductStatusFor, PaidProductOwnedInTheStorefrontIsOwnedOnTheAccountOnlyWhenSignedIn)
{
    const auto storefront = storefrontListing ("aurora", 49.0, true);

    const auto signedIn = statusFor (paidPlugin(), false, &storefront, true, false);
    EXPECT_TRUE (signedIn.owned);
    EXPECT_TRUE (signedIn.ownedOnAccount);

    // Same storefront, but signed out: the shop's listing still counts for owned, though no
    // account stands behind it.
    const auto signedOut = statusFor (paidPlugin(), false, &storefront, false, false);
    EXPECT_TRUE (signedOut.owned);
    EXPECT_FALSE (signedOut.ownedOnAccount);

    const auto listedNotOwned = storefrontListing ("aurora", 49.0, false);
    const auto notOwned = statusFor (paidPlugin(), false, &listedNotOwned, true, false);
    EXPECT_FALSE (notOwned.owned);
    EXPECT_FALSE (notOwned.ownedOnAccount);
}

TEST (ProductStatusFor, StorefrontPriceAboveZeroReplacesTheCatalogPrice)
{
    const auto product = paidPlugin (49.0);
    // Three shops against a catalog price of 49: one listing 39.5, which wins; one listing 0,
    // which counts as no price; and one listing only another product. The last check has no
    // storefront at all.
    const auto listedAt39 = storefrontListing ("aurora", 39.5, false);
    const auto listedAt0 = storefrontListing ("aurora", 0.0, false);
    const auto listsOthers = storefrontListing ("cirrus", 19.0, false);

    EXPECT_DOUBLE_EQ (statusFor (product, false, &listedAt39, false, false).price, 39.5);
    EXPECT_DOUBLE_EQ (statusFor (product, false, &listedAt0, false, false).price, 49.0);
    EXPECT_DOUBLE_EQ (statusFor (product, false, &listsOthers, false, false).price, 49.0);
    EXPECT_DOUBLE_EQ (statusFor (product, false, nullptr, false, false).price, 49.0);
}

TEST (ProductStatusFor, StudioWithEditionsIsOwnedThroughItsIdOrAnyEditionButNeverOnTheAccount)
{
    auto studio = LocalTestProducts::studio();
    studio.price = 99.0;

    // The product's own id and each edition's id are tried one at a time. Even with a tester
    // signed in, ownedOnAccount stays false, and the price is 0 despite 99 in the catalog and 129
    // in the shop.
    for (const auto* ownedId : { "studio", "studio-lite", "studio-pro", "studio-pro-ai" })
    {
        const auto storefront = storefrontListing (ownedId, 129.0, true);
        const auto status = statusFor (studio, false, &storefront, true, true);

        EXPECT_TRUE (status.owned) << ownedId;
        EXPECT_FALSE (status.ownedOnAccount) << ownedId;
        EXPECT_DOUBLE_EQ (status.price, 0.0) << ownedId;
    }

    // Owning some other product mustn't carry over to Studio.
    const auto othersOwned = storefrontListing ("aurora", 49.0, true);
    EXPECT_FALSE (statusFor (studio, false, &othersOwned, true, false).owned);
    EXPECT_FALSE (statusFor (studio, false, nullptr, true, false).owned);
}

TEST (ProductStatusFor, WithoutAStorefrontNothingIsOwnedAndTheShopSells)
{
    // A missing storefront counts as a real shop, not a simulated one, so canBuy is true. The
    // developer catalog and tester arguments reach the status unchanged.
    const auto status = statusFor (paidPlugin (49.0), true, nullptr, true, true);

    EXPECT_TRUE (status.developerCatalog);
    EXPECT_FALSE (status.free);
    EXPECT_FALSE (status.owned);
    EXPECT_FALSE (status.ownedOnAccount);
    EXPECT_TRUE (status.tester);
    EXPECT_TRUE (status.canBuy);
    EXPECT_DOUBLE_EQ (status.price, 49.0);
}

struct CanBuyCase
{
    const char* description;
    bool hasStorefront;
    bool simulated;
    bool openToAll;
    bool signedIn;
    bool accountTester;
    bool expected;
};

class ProductStatusCanBuy : public ::testing::TestWithParam<CanBuyCase>
{};

// A shop that isn't simulated sells to everyone. A simulated one sells if it is open to all, or to
// a tester who is signed in; the tester flag without a sign-in isn't enough, although
// status.tester still reports it.
TEST_P (ProductStatusCanBuy, FollowsTheShopFlagsAndTheSignedInTester)
{
    const auto& c = GetParam();
    Shop::Storefront storefront;
    storefront.simulated = c.simulated;
    storefront.openToAll = c.openToAll;
    storefront.tester = ! c.accountTester;  // the account record decides, not the storefront's own flag

    const auto status = statusFor (paidPlugin(), false, c.hasStorefront ? &storefront : nullptr, c.signedIn, c.accountTester);

    EXPECT_EQ (status.canBuy, c.expected) << c.description;
    EXPECT_EQ (status.tester, c.accountTester) << c.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, ProductStatusCanBuy, ::testing::Values (
    CanBuyCase { "no storefront yet: not simulated", false, false, false, false, false, true },
    CanBuyCase { "real shop, guest", true, false, false, false, false, true },
    CanBuyCase { "test shop, guest", true, true, false, false, false, false },
    CanBuyCase { "test shop, signed in, not a tester", true, true, false, true, false, false },
    CanBuyCase { "test shop, signed in tester", true, true, false, true, true, true },
    CanBuyCase { "test shop, tester flag but not signed in", true, true, false, false, true, false },
    CanBuyCase { "test shop open to all, guest", true, true, true, false, false, true }));
// clang-format on

// mayInstall's four steps, then isInstallable on top.

struct MayInstallCase
{
    const char* description;
    bool developerCatalog;
    const char* access;
    bool free;
    bool hasEditions;
    bool ownedInStorefront;
    bool signedIn;
    bool accountTester;
    bool expected;
};

class MayInstallRule : public ::testing::TestWithParam<MayInstallCase>
{};

// A developer catalog allows everything, and otherwise "soon" allows nothing, not even what is
// owned. "testers" lets through testers and those who own the product on their account. What
// passes must then be free, have editions, or be owned on the account, so a tester still can't
// install a paid product without owning it. The match is exact: "Soon" with a capital counts as
// open.
TEST_P (MayInstallRule, FollowsTheFourSteps)
{
    const auto& c = GetParam();
    auto product = c.hasEditions ? LocalTestProducts::studio() : paidPlugin();
    product.access = c.access;
    product.free = c.free;
    // Listed under the product's own id, so the owned column works for Studio as well. Studio is
    // never owned on the account, which is why owning it doesn't replace being a tester.
    const auto storefront = storefrontListing (product.id, 49.0, c.ownedInStorefront);

    const auto status = statusFor (product, c.developerCatalog, &storefront, c.signedIn, c.accountTester);

    EXPECT_EQ (mayInstall (product, status), c.expected) << c.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, MayInstallRule, ::testing::Values (
    //            description                                   dev    access     free   edit.  owned  in     tester expected
    MayInstallCase { "developer catalog: even soon and unpaid",   true,  "soon",    false, false, false, false, false, true },
    MayInstallCase { "developer catalog: testers, not a tester",  true,  "testers", false, false, false, false, false, true },
    MayInstallCase { "soon, even free",                           false, "soon",    true,  false, false, true,  true,  false },
    MayInstallCase { "soon, even owned",                          false, "soon",    false, false, true,  true,  true,  false },
    MayInstallCase { "soon Studio",                               false, "soon",    false, true,  false, true,  true,  false },
    MayInstallCase { "testers, free, not a tester",               false, "testers", true,  false, false, true,  false, false },
    MayInstallCase { "testers, free, tester",                     false, "testers", true,  false, false, true,  true,  true },
    MayInstallCase { "testers, owned on the account",             false, "testers", false, false, true,  true,  false, true },
    MayInstallCase { "testers, owned but signed out",             false, "testers", false, false, true,  false, false, false },
    MayInstallCase { "testers, paid, tester who doesn't own it",  false, "testers", false, false, false, true,  true,  false },
    MayInstallCase { "testers Studio, not a tester",              false, "testers", false, true,  false, true,  false, false },
    MayInstallCase { "testers Studio, tester",                    false, "testers", false, true,  false, true,  true,  true },
    MayInstallCase { "testers Studio owned, not a tester",        false, "testers", false, true,  true,  true,  false, false },
    MayInstallCase { "open, free",                                false, "",        true,  false, false, false, false, true },
    MayInstallCase { "open, paid, not owned",                     false, "",        false, false, false, true,  true,  false },
    MayInstallCase { "open, paid, owned on the account",          false, "",        false, false, true,  true,  false, true },
    MayInstallCase { "open, paid, owned but signed out",          false, "",        false, false, true,  false, false, false },
    MayInstallCase { "open Studio: its Lite edition is free",     false, "",        false, true,  false, false, false, true },
    MayInstallCase { "any other access text is open",             false, "Soon",    true,  false, false, false, false, true }));
// clang-format on

TEST (IsInstallableRule, NeedsThisComputersPackageUrl)
{
    auto product = freePlugin();
    // This status serves both checks of the package below, because the URL is read from the
    // product and not from the status.
    const auto status = statusFor (product, false, nullptr, false, false);
    ASSERT_TRUE (mayInstall (product, status));

    product.windowsPackage.url = "packages/breeze-windows.zip";
    product.macPackage.url = "packages/breeze-mac.zip";
    EXPECT_FALSE (isInstallable (product, status)) << "only the Linux package counts here";

    product.linuxPackage.url = "packages/breeze-linux.zip";
    EXPECT_TRUE (isInstallable (product, status));

    // The Linux package is still set, so the refusal now comes from the access alone, and a
    // developer catalog lifts it.
    product.access = "soon";
    EXPECT_FALSE (isInstallable (product, statusFor (product, false, nullptr, false, false)));
    EXPECT_TRUE (isInstallable (product, statusFor (product, true, nullptr, false, false))) << "developer catalog";
}
}  // namespace
