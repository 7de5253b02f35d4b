/*
 * Checks how the studio's editions are worked out from the catalog and a storefront: which are
 * owned, what each costs, which name describes the owner, and which purchase offers follow.
 * Storefronts are built in memory by storefrontOwning, and the catalog side comes from
 * LocalTestProducts::studio(). The storefront's prices differ from the catalog's, so an expected
 * figure shows which source it was taken from. The last test chains the functions: one storefront
 * yields a status, the owned ids and the prices, and these three together decide the offers.
 */
#include "local/StudioEditions.h"

#include "LocalTestProducts.h"

#include <gtest/gtest.h>

// Everything here is local to this file, so suites and helpers never meet another file's.
namespace
{
const juce::String proDescription { "Elvarin Pro Studio: every plugin inside, automation, groups, mastering and stems" };
const juce::String proAiDescription { "Elvarin Pro Studio AI: Pro with Wisp, the production assistant, and its credits" };

// Prices three products and marks the given ids as owned. An id outside those three gets an entry
// of its own with nothing but the owned flag set here, so a test can own "studio-lite" or an id
// that is no edition at all.
Shop::Storefront storefrontOwning (std::initializer_list<const char*> ownedIds)
{
    Shop::Storefront storefront;
    storefront.ok = true;
    storefront.products["studio-pro"] = { "Pro", 129.0, false };
    storefront.products["studio-pro-ai"] = { "Pro AI", 199.5, false };
    storefront.products["credits-500"] = { "500 credits", 9.0, true };

    for (const auto* id : ownedIds)
        storefront.products[id].owned = true;

    return storefront;
}

// Sets canBuy alone and leaves the other fields at their defaults, so an offer test that passes
// this status depends on that one flag.
ProductStatus sellingStatus()
{
    ProductStatus status;
    status.canBuy = true;
    return status;
}

TEST (StudioEditions, OwnedEditionsFollowTheProductsEditionOrder)
{
    const auto studio = LocalTestProducts::studio();  // lite, pro, pro-ai
    // The ids are out of order on purpose, and "studio" and "studio-max" are owned without being
    // editions. The result has to drop those two and put lite before pro-ai.
    const auto storefront = storefrontOwning ({ "studio-pro-ai", "studio-lite", "studio", "studio-max" });

    EXPECT_EQ (ownedStudioEditions (studio, &storefront), juce::StringArray ({ "studio-lite", "studio-pro-ai" }));
    // Without a storefront nothing counts as owned. A product with other editions or none gets an
    // empty list too, even from a storefront full of owned studio ids.
    EXPECT_TRUE (ownedStudioEditions (studio, nullptr).isEmpty());
    EXPECT_TRUE (ownedStudioEditions (LocalTestProducts::plugin ("aurora", "Aurora.vst3"), &storefront).isEmpty());
}

TEST (StudioEditions, EditionPricesAreTheStorefrontsForListedEditions)
{
    auto studio = LocalTestProducts::studio();
    auto storefront = storefrontOwning ({});
    // A free edition is listed with its 0.0, not left out. The storefront also sells
    // "credits-500", which must not appear because it is no edition.
    storefront.products["studio-lite"] = { "Lite", 0.0, false };

    const EditionPrices expected { { "studio-lite", 0.0 }, { "studio-pro", 129.0 }, { "studio-pro-ai", 199.5 } };
    EXPECT_EQ (studioEditionPrices (studio, &storefront), expected);
    EXPECT_TRUE (studioEditionPrices (studio, nullptr).empty());

    // The two editions the offers name keep their storefront prices even when the catalog lacks them.
    studio.editions.resize (1);
    // Only lite is left in the catalog here, so 129.0 and 199.5 can come from nowhere but the
    // storefront.
    EXPECT_EQ (studioEditionPrices (studio, &storefront), expected);
}

TEST (StudioEditions, EditionPriceFallsBackToTheCatalogAndThenToZero)
{
    const auto studio = LocalTestProducts::studio();  // pro 99, pro-ai 149 in the catalog
    const EditionPrices prices { { "studio-pro", 0.0 }, { "studio-pro-ai", 189.0 } };

    // A storefront price above zero wins, so 189 beats the catalog's 149. A price of 0.0 counts
    // like a missing one and gives way to the catalog's 99, and an id known to neither side costs
    // 0.
    EXPECT_DOUBLE_EQ (studioEditionPrice (studio, "studio-pro-ai", prices), 189.0);
    EXPECT_DOUBLE_EQ (studioEditionPrice (studio, "studio-pro", prices), 99.0);
    EXPECT_DOUBLE_EQ (studioEditionPrice (studio, "studio-pro", {}), 99.0);
    EXPECT_DOUBLE_EQ (studioEditionPrice (studio, "studio-max", prices), 0.0);
}

// One row of the table. The same owned ids go through both studioEditionLabel and
// bestStudioEdition, so the label and the word have to agree on the edition.
struct EditionLabelCase
{
    std::vector<const char*> owned;
    const char* expected;
    const char* word;  // what a shop package address gets for "{edition}"
};

class StudioEditionLabel : public ::testing::TestWithParam<EditionLabelCase>
{};

TEST_P (StudioEditionLabel, NamesTheBestOwnedEdition)
{
    // An empty list gives the Lite names. Ids must match whole and in the same case:
    // "studio-pro-aix" and "Studio-Pro" count as nothing and fall back to Lite as well.
    juce::StringArray owned;
    for (const auto* id : GetParam().owned)
        owned.add (id);

    EXPECT_EQ (studioEditionLabel (owned), GetParam().expected) << owned.joinIntoString (", ");
    EXPECT_EQ (bestStudioEdition (owned), GetParam().word) << owned.joinIntoString (", ");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, StudioEditionLabel, ::testing::Values (
    EditionLabelCase { {}, "Elvarin Studio Lite", "studio-lite" },
    EditionLabelCase { { "studio-lite" }, "Elvarin Studio Lite", "studio-lite" },
    EditionLabelCase { { "studio-pro" }, "Elvarin Pro Studio", "studio-pro" },
    EditionLabelCase { { "studio-pro-ai" }, "Elvarin Pro Studio AI", "studio-pro-ai" },
    EditionLabelCase { { "studio-pro-ai", "studio-pro" }, "Elvarin Pro Studio AI", "studio-pro-ai" },
    EditionLabelCase { { "studio-pro-aix", "Studio-Pro" }, "Elvarin Studio Lite", "studio-lite" }));
// clang-format on

TEST (StudioEditionOffers, NothingOwnedOffersProThenProAi)
{
    // Only Pro has a storefront price here, so the Pro AI offer shows the catalog's 149.
    const auto offers = studioEditionOffers (LocalTestProducts::studio(), sellingStatus(), {}, { { "studio-pro", 129.0 } });

    // Whole dollar amounts are written without decimals, while 199.5 becomes $199.50 in the tests
    // below.
    const std::vector<EditionOffer> expected { { "studio-pro", "Buy Pro $129", proDescription },
                                               { "studio-pro-ai", "Buy Pro AI $149", proAiDescription } };
    EXPECT_EQ (offers, expected);
}

TEST (StudioEditionOffers, OnlyProOwnedGivesExactlyOneGetProAiOffer)
{
    // Owning Pro removes its own offer and turns "Buy" into "Get" for Pro AI. The price stays the
    // full 199.5, with nothing taken off for the edition already owned.
    const auto offers = studioEditionOffers (LocalTestProducts::studio(), sellingStatus(), { "studio-pro" },
                                             { { "studio-pro", 129.0 }, { "studio-pro-ai", 199.5 } });

    ASSERT_EQ (offers.size(), 1u);
    EXPECT_EQ (offers[0], (EditionOffer { "studio-pro-ai", "Get Pro AI $199.50", proAiDescription }));
}

TEST (StudioEditionOffers, NoOffersWhenProAiIsOwnedTheShopDoesNotSellOrThereAreNoEditions)
{
    const auto studio = LocalTestProducts::studio();

    // Pro AI ends the offers whether or not Pro is owned beside it.
    EXPECT_TRUE (studioEditionOffers (studio, sellingStatus(), { "studio-pro-ai" }, {}).empty());
    EXPECT_TRUE (studioEditionOffers (studio, sellingStatus(), { "studio-pro", "studio-pro-ai" }, {}).empty());
    EXPECT_TRUE (studioEditionOffers (studio, ProductStatus {}, {}, {}).empty()) << "canBuy false";

    // Only the editions are cleared while the status still sells, so their absence alone is enough
    // to leave no offers.
    auto noEditions = studio;
    noEditions.editions.clear();
    EXPECT_TRUE (studioEditionOffers (noEditions, sellingStatus(), {}, {}).empty());
}

TEST (StudioEditionOffers, FromTheStorefrontAsTheScanComputesThem)
{
    const auto studio = LocalTestProducts::studio();

    // A closed test shop and a guest: nothing on sale.
    auto testShop = storefrontOwning ({});
    testShop.simulated = true;
    // Besides the storefront, this call differs from the tester's below in its last two arguments,
    // and with both false the shop's prices lead to no offer.
    const auto guestStatus = statusFor (studio, false, &testShop, false, false);
    EXPECT_TRUE (studioEditionOffers (studio, guestStatus, ownedStudioEditions (studio, &testShop),
                                      studioEditionPrices (studio, &testShop))
                     .empty());

    // The same shop for a signed-in tester who owns Pro.
    auto ownsPro = storefrontOwning ({ "studio-pro" });
    ownsPro.simulated = true;
    const auto testerStatus = statusFor (studio, false, &ownsPro, true, true);
    const auto owned = ownedStudioEditions (studio, &ownsPro);
    // The price passes from the storefront through studioEditionPrices into the label, which is
    // why it reads $199.50 and not the catalog's 149.
    const auto offers = studioEditionOffers (studio, testerStatus, owned, studioEditionPrices (studio, &ownsPro));

    EXPECT_EQ (studioEditionLabel (owned), "Elvarin Pro Studio");
    ASSERT_EQ (offers.size(), 1u);
    EXPECT_EQ (offers[0].label, "Get Pro AI $199.50");
}
}  // namespace
