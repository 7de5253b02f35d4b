/*
 * Builds the whole Hub window over the fixture's catalog and checks the toolbar's position text
 * when the open product drops out of the chosen tab. The test works the toolbar's and grid's own
 * callbacks as a user's clicks would, then waits for the model to settle.
 */
#include "hub/HubComponent.h"
#include "hub/HubFixture.h"
#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

TEST (HubComponent, APagesPositionFollowsTheProductsItsTabShows)
{
    HubFixture fixture;
    fixture.placeBundle ("Alpha.vst3", "1.2.0");
    fixture.placeBundle ("Bravo.vst3", "2.0.0");
    auto settings = fixture.settings;
    // Nothing is expected to answer at these local addresses, so the first refresh ends with an
    // error, which is what the test waits for.
    settings.shopOverride = "http://127.0.0.1:9/shop-sim";
    settings.aiOverride = "http://127.0.0.1:9/ai";
    settings.dataFolder = fixture.folder / "data";
    settings.studioTokenFile = fixture.folder / "studio-keys.settings";

    HubComponent hub (settings);
    hub.setSize (1240, 880);
    const auto& model = hub.getModel();
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return model.getStorefront().error.isNotEmpty(); })) << "the first shop refresh is over";

    auto& toolbar = *findComponents<StoreToolbar> (hub).front();
    toolbar.onTabChosen (GridRules::installedTab);
    hub.openProduct (0);
    ASSERT_EQ (toolbar.getPositionText(), "1 OF 2");

    // Alpha goes while its page is open; the scan that ends the next job finds it gone.
    // (That job fails at once: the Studio's package isn't there.)
    ASSERT_TRUE ((fixture.folder / "VST3/Alpha.vst3").deleteRecursively());
    findComponents<ProductGrid> (hub).front()->onInstall (model.getStudioIndex());
    // Both halves are needed: before the job has started nothing is working either, but Alpha
    // still counts as present until the scan.
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return ! model.getJob().isWorking && ! model.installedOf (*model.getProduct (0)).present; }));
    EXPECT_EQ (toolbar.getPositionText(), "1 OF 5") << "no longer on the tab, so counted among every product";
}
