/*
 * Replaces the model's catalog, either with one loaded ahead or with a fresh load, then scans the
 * disk for its products and sets the status line. rescan() also works alone, on whatever catalog
 * the model holds.
 */
#include "hub/CatalogFlow.h"

#include "catalog/CatalogFreshness.h"
#include "catalog/CatalogLoader.h"
#include "platform/StartupTrace.h"

CatalogFlow::CatalogFlow (HubModel& modelToFill, const HubSettings& settings)
    : model (modelToFill),
      source (settings.catalogSource),
      shopOverride (settings.shopOverride),
      aiOverride (settings.aiOverride),
      defaultShop (settings.defaultShop),
      defaultAi (settings.defaultAi),
      places (settings.places),
      userPlaces (settings.userPlaces),
      dataFolder (settings.dataFolder)
{
}

void CatalogFlow::load()
{
    if (model.getJob().isWorking)
        return;

    // The open page is known by its index in the old catalog, so it is left before that catalog
    // goes.
    model.leaveProductPage();

    auto catalog = loadedAhead != nullptr ? loadedAhead->take() : Catalog::load (source);
    // A catalog loaded ahead serves one load; the next one fetches again.
    loadedAhead.reset();
    CatalogFreshness::check (catalog, dataFolder, juce::Time::getCurrentTime());
    const auto shop = Shop::Addresses::choose (shopOverride, catalog.shopUrl, defaultShop, aiOverride, catalog.aiUrl, defaultAi);
    // These are read before std::move hands the catalog over, as the status line below still needs
    // them.
    const auto productCount = (int) catalog.products.size();
    const auto error = catalog.error;
    const auto warning = catalog.warning;
    model.setCatalog (std::move (catalog), juce::Time::currentTimeMillis(), shop);

    StartupTrace::mark ("cards made");
    rescan();
    StartupTrace::mark ("disk scanned");

    if (error.isNotEmpty())
        model.setStatus (error, true);
    else
        model.setStatus (loadedStatus (productCount, warning), false);
}

void CatalogFlow::loadNextFrom (std::unique_ptr<Catalog::Prefetch> prefetch)
{
    jassert (prefetch == nullptr || prefetch->getSource() == source);
    loadedAhead = std::move (prefetch);
}

juce::String CatalogFlow::loadedStatus (int productCount, const juce::String& warning)
{
    // The count comes first even with a warning: scripts wait for it.
    const auto count = juce::String (productCount) + " VORN AUDIO products";
    return warning.isEmpty() ? count : count + ". " + warning;
}

void CatalogFlow::rescan()
{
    model.setInstalled (scanInstalled (model.getCatalog().products, places, userPlaces));
}
