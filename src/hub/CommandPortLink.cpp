// What the command port reads from the controller and asks of it.

#include "hub/HubComponent.h"

HubState HubComponent::getHubState()
{
    HubState state;
    state.isLightboxOpen = lightbox.isVisible();
    if (openProductIndex >= 0 && openProductIndex < (int) catalog.products.size())
        state.pageProductId = catalog.products[(size_t) openProductIndex].id;
    state.isProfileShown = profileShown;

    state.accountEmail = account.email;
    state.isTesterAccount = account.tester;
    state.studioEdition = studioEditionLabel (ownedEditions);

    state.isJobWorking = working;
    state.statusText = statusText;
    state.isStatusError = statusIsError;
    state.isNoticeVisible = noticeBar.isVisible();
    state.noticeText = noticeBar.isVisible() ? noticeBar.getMessage() : juce::String();
    state.emptyGridMessage = gridViewport.isVisible() ? gridArea.getMessage() : juce::String();

    {
        const juce::ScopedLock lock (shopLock);
        state.shopAddress = shopClient != nullptr ? shopClient->getShopBase() : juce::String();
    }
    state.isTestShop = storefront && storefront->simulated;

    state.catalogSource = catalog.source;
    state.isCatalogVerified = catalog.verified;
    state.isDeveloperCatalog = catalog.developer;
    state.catalogError = catalog.error;

    for (auto& product : catalog.products)
    {
        const auto found = installed.find (product.id);
        HubState::Product entry;
        entry.id = product.id;
        entry.name = product.name;
        entry.isInstalled = found != installed.end() && found->second.present;
        entry.installedVersion = entry.isInstalled ? found->second.version : juce::String();
        state.products.push_back (entry);
    }
    return state;
}

juce::String HubComponent::getContextName (const juce::Component& component)
{
    for (auto& card : cards)
        if (&component == card.get())
            return card->getProduct().id;
    if (studioCard != nullptr && &component == studioCard.get())
    {
        const auto* studio = studioProduct();
        return studio != nullptr ? studio->id : juce::String ("studio");
    }
    if (&component == &noticeBar)   return "notice";
    if (&component == &productPage) return "page";
    if (&component == &profilePage) return "profile";
    return {};
}

juce::Array<juce::Viewport*> HubComponent::getScrollableViewports()
{
    return { &gridViewport, &pageViewport, &profileViewport };
}
