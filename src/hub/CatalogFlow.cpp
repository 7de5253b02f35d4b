// Loading the catalog, scanning what is installed, and handing every view its state.

#include "hub/HubComponent.h"

#include "catalog/CatalogLoader.h"
#include "catalog/References.h"
#include "local/InstalledScan.h"
#include "local/Versions.h"
#include "platform/Folders.h"
#include "app/StartUp.h"
#include "views/Icons.h"

void HubComponent::loadCatalog()
{
    // A running job reads the catalog's product records: they must not change under it.
    if (working)
        return;

    pageFromProfile = false;
    closeProduct();

    for (auto& card : cards)
        gridArea.removeChildComponent (card.get());
    cards.clear();
    createStudioCard (nullptr);

    catalog = Catalog::load (catalogSource);
    catalogLoadedAt = juce::Time::currentTimeMillis();

    for (size_t i = 0; i < catalog.products.size(); ++i)
    {
        const auto& product = catalog.products[i];
        const auto address = product.card.isEmpty() ? juce::String() : Catalog::resolveReference (catalog.source, product.card);
        auto card = std::make_unique<ProductCard> (product, iconFor (product.mark), pictures, address);
        card->setState ({}, false, -1.0, statusOf (product));
        wireCard (*card, (int) i);
        gridArea.addChildComponent (*card);
        cards.push_back (std::move (card));

        if (product.kind == Catalog::Kind::daw && ! studioCard->hasStudio())
            createStudioCard (&product);
    }

    const auto chosen = Shop::Addresses::choose (services.shop, catalog.shopUrl, StartUp::defaultShopAddress(),
                                                 services.ai, catalog.aiUrl, StartUp::defaultAiAddress());
    if (shopClient == nullptr || ! shopClient->uses (chosen))
    {
        // A call still running holds the old client: let it finish before swapping.
        networkPool.removeAllJobs (true, 30000);
        const juce::ScopedLock lock (shopLock);
        shopClient = std::make_unique<Shop::Client> (chosen);
    }

    rescanInstalled();
    updateNotice();

    if (catalog.error.isNotEmpty())
        setStatus (catalog.error, true);
    else
        setStatus (juce::String ((int) catalog.products.size()) + " VORN AUDIO products", false);
}

void HubComponent::rescanInstalled()
{
    installed = scanInstalled (catalog.products,
                               { Folders::vst3Folder(), Folders::appsFolder(), Folders::installedListFile() });
    publishState();
}

std::vector<EditionOffer> HubComponent::offersFor (const Catalog::Product& product) const
{
    if (product.editions.empty())
        return {};
    return studioEditionOffers (product, statusOf (product), ownedEditions, editionPrices);
}

void HubComponent::publishState()
{
    for (auto& card : cards)
    {
        const auto& product = card->getProduct();
        card->setState (installed[product.id], false, -1.0, statusOf (product));
    }

    if (auto* studio = studioProduct())
    {
        const auto* shop = storefront ? &*storefront : nullptr;
        ownedEditions = ownedStudioEditions (*studio, shop);
        editionPrices = studioEditionPrices (*studio, shop);
        studioCard->setState (installed[studio->id], false, -1.0, statusOf (*studio), ownedEditions, editionPrices,
                              studioEditionLabel (ownedEditions));
    }

    if (openProductIndex >= 0 && openProductIndex < (int) catalog.products.size())
    {
        const auto& product = catalog.products[(size_t) openProductIndex];
        productPage.setState (installed[product.id], false, -1.0, statusOf (product));
        productPage.setOffers (offersFor (product));
    }

    updateToolbar();
    layoutGrid();

    if (profileShown)
        refreshProfile();
}

void HubComponent::updateCardsForProgress()
{
    const int index = workingIndex;
    if (index < 0 || index >= (int) catalog.products.size())
        return;

    const auto& product = catalog.products[(size_t) index];
    const double value = progress;
    const auto status = statusOf (product);
    if ((size_t) index < cards.size())
        cards[(size_t) index]->setState (installed[product.id], true, value, status);
    if (product.kind == Catalog::Kind::daw && studioProduct() == &product)
        studioCard->setState (installed[product.id], true, value, status, ownedEditions, editionPrices,
                              studioEditionLabel (ownedEditions));
    if (openProductIndex == index)
        productPage.setState (installed[product.id], true, value, status);
}
