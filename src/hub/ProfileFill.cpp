// Filling the profile page from the controller's state.

#include "hub/HubComponent.h"

#include "app/StartUp.h"
#include "platform/Folders.h"
#include "platform/SystemInfo.h"
#include "views/ProfileRows.h"

void HubComponent::refreshProfile()
{
    // Statuses are keyed by product id, as installed is, so the page can look up both for the same
    // product.
    std::map<juce::String, ProductStatus> statuses;
    for (auto& product : catalog.products)
        statuses[product.id] = statusOf (product);

    ProfileRows::ComputerFacts facts;
    facts.computerName = SystemInfo::computerName();
    facts.systemName = SystemInfo::systemName();
    facts.pluginFolder = Folders::vst3Folder().getFullPathName();
    facts.studioFolder = Folders::appsFolder().getFullPathName();
    facts.studioEdition = studioEditionLabel (ownedEditions);
    facts.developerCatalog = catalog.developer;
    facts.catalogVerified = catalog.verified;
    facts.catalogSource = catalog.source;
    {
        // The lock covers just the copying of the address: shopClient is tested and used under one
        // hold, so it can't change between the two.
        const juce::ScopedLock lock (shopLock);
        facts.shopUrl = shopClient != nullptr ? shopClient->getShopBase() : juce::String();
    }
    // With no storefront loaded this is false, so the shop counts as a real one until a storefront
    // says otherwise.
    facts.shopSimulated = storefront && storefront->simulated;
    facts.lastChecked = juce::Time (catalogLoadedAt);
    // getInstance returns null when no JUCE application object is running; the version then keeps
    // its default.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        facts.hubVersion = app->getApplicationVersion();

    profilePage.setTesterFieldShown (storefront && storefront->simulated);
    profilePage.setInfo (account, ProfileRows::computerRows (facts), catalog.products, installed, statuses);
    profilePage.setCredits ({}, {}, storefront && storefront->simulated);
    // The layout follows the new contents, as the rows and products set above decide what has to
    // be placed.
    profilePage.layOutForWidth (juce::jmax (0, profileViewport.getWidth() - 9));
}
