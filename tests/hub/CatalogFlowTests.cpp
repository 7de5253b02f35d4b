/*
 * Loads a small catalog from disk through the catalog flow and checks the products, addresses,
 * status line and page the model ends up with. A load has done its work when it returns, so
 * results are read straight after it without pumping the message loop. A counting listener shows
 * how often the model speaks up, which matters because a repeated value must stay silent.
 */
#include "hub/HubFixture.h"

#include <gtest/gtest.h>

namespace
{
/** Counts what the model tells its listeners. */
struct CountingListener final : HubModel::Listener
{
    int catalogs = 0, products = 0, jobs = 0, navigations = 0, openings = 0;
    void catalogReplaced() override { ++catalogs; }
    void productsChanged() override { ++products; }
    void jobChanged() override { ++jobs; }
    void navigationChanged() override { ++navigations; }
    void studioOpeningChanged() override { ++openings; }
};
}

TEST (CatalogFlow, ALoadReplacesTheCatalogScansAndSaysHowManyProducts)
{
    HubFixture hub;
    // Placed before the load and older than the catalog's 2.0.0, so a version of 1.5.0 can only
    // come from the scan of the disk.
    hub.placeBundle ("Bravo.vst3", "1.5.0");
    CountingListener listener;
    hub.model.addListener (&listener);

    const auto before = juce::Time::currentTimeMillis();
    hub.catalogFlow.load();

    EXPECT_EQ (hub.model.getStatusLine().text, "5 VORN AUDIO products");
    EXPECT_FALSE (hub.model.getStatusLine().isError);
    EXPECT_GE (hub.model.getCatalogLoadedAt(), before);
    EXPECT_EQ (hub.model.getShopAddresses().shop, "http://shop.example") << "the catalog's shop, without its last /";
    // The catalog names a shop but no AI address, so the default from the settings is used.
    EXPECT_EQ (hub.model.getShopAddresses().ai, "https://ai.default");
    EXPECT_EQ (hub.model.getInstalled().at ("b").version, "1.5.0");
    EXPECT_EQ (listener.catalogs, 1);
    EXPECT_EQ (listener.products, 1);

    // The Studio is the first product of its kind, whatever its id; ids match exactly.
    EXPECT_EQ (hub.model.getStudioIndex(), 4);
    // Positions count from 0 in catalog order, so b is 1 and the Studio, the fifth entry, is 4; an
    // id that isn't found gives -1.
    EXPECT_EQ (hub.model.indexOfProduct ("b"), 1);
    EXPECT_EQ (hub.model.indexOfProduct ("B"), -1);
    // The listener is destroyed before the hub, so it has to leave the model first.
    hub.model.removeListener (&listener);
}

TEST (CatalogFlow, AFailedLoadEmptiesTheCatalogAndShowsTheError)
{
    HubFixture hub;
    hub.catalogFlow.load();
    // Leaves the grid, so that the last check shows the failed load bringing it back.
    hub.model.openProduct (1, 0);

    hub.folder.write ("site/catalog.json", "not a catalog");
    hub.catalogFlow.load();

    EXPECT_TRUE (hub.model.getStatusLine().isError);
    EXPECT_EQ (hub.model.getStatusLine().text, hub.model.getCatalog().error);
    EXPECT_EQ (hub.model.getProductCount(), 0);
    EXPECT_EQ (hub.model.getStudioIndex(), -1);
    EXPECT_EQ (hub.model.getNavigation().getPage(), Navigation::Page::grid) << "the page of the old catalog is left";
}

TEST (CatalogFlow, NothingIsReloadedWhileAJobRuns)
{
    HubFixture hub;
    hub.catalogFlow.load();
    hub.model.setJob ({ true, { { 0, 0.5 } } });
    // This is a valid catalog with no products: a reload would show as a count of 0 instead of 5.
    hub.folder.write ("site/catalog.json", R"({ "products": [] })");

    hub.catalogFlow.load();
    EXPECT_EQ (hub.model.getProductCount(), 5);
    EXPECT_EQ (hub.model.getStatusLine().text, "5 VORN AUDIO products") << "refused without a word";
}

TEST (HubModel, TellsListenersOnlyAboutRealChanges)
{
    HubFixture hub;
    hub.catalogFlow.load();
    CountingListener listener;
    hub.model.addListener (&listener);

    hub.model.setJob ({ true, { { 1, 0.5 } } });
    hub.model.setJob ({ true, { { 1, 0.5 } } });
    hub.model.setStudioOpening (true);
    hub.model.setStudioOpening (true);
    hub.model.setTab (GridRules::effects);
    hub.model.setTab (GridRules::effects);
    // No profile page is open, so this changes nothing and the count of navigations stays at 1.
    hub.model.closeProfile();
    EXPECT_EQ (listener.jobs, 1);
    EXPECT_EQ (listener.openings, 1);
    EXPECT_EQ (listener.navigations, 1);

    EXPECT_DOUBLE_EQ (hub.model.progressOf (1), 0.5);
    // A product that has no part in the job has a progress below 0, which tells it from one at
    // 0.0.
    EXPECT_LT (hub.model.progressOf (0), 0.0);
    EXPECT_EQ (hub.model.getFilteredIndices(), std::vector<int> { 1 }) << "Bravo is the one effect";
    hub.model.removeListener (&listener);
}
