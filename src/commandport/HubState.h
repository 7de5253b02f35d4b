#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What the command port reads from the controller for its state report and its waits:
    the values that walking the window's components cannot tell. A plain value, filled on
    the message thread by `CommandPortHost::getHubState`.
*/
struct HubState
{
    /** One catalog product, in catalog order. */
    struct Product
    {
        juce::String id;
        juce::String name;              // the display name (the catalog's name)
        bool isInstalled = false;       // the last scan found it on this computer
        juce::String installedVersion;  // empty when not installed or unreadable
        bool isJustForMe = false;       // the copy hosts load lies in the user's own places
        bool isKept = false;            // the user went back to this version and keeps it
    };

    // The open product page's installed line; empty when no page is open.
    juce::String pageInstalledLine;

    // For whom installs are made, and where plugins then go.
    bool installsJustForMe = false;
    juce::String pluginFolder;

    // What is in front: the lightbox, a product page, the profile page, or the store.
    bool isLightboxOpen = false;
    juce::String pageProductId;  // the open product page's product; empty when none
    bool isProfileShown = false;

    juce::String accountEmail;  // empty when nobody is signed in
    bool isTesterAccount = false;
    juce::String studioEdition;  // the Studio edition the account owns, as its label reads

    bool areCreditsKnown = false;
    double creditBalance = 0.0;
    juce::String creditPlan;
    juce::String creditsError;  // why the credits are unknown; may be empty

    bool isPurchaseWaiting = false;
    juce::String purchaseProductName;
    juce::String checkoutAddress;

    bool isJobWorking = false;

    juce::String statusText;
    bool isStatusError = false;

    bool isNoticeVisible = false;
    juce::String noticeText;

    juce::String emptyGridMessage;  // empty while the grid shows cards

    juce::String shopAddress;
    bool isTestShop = false;
    juce::String shopError;  // the storefront fetch's error; empty when it was reached

    juce::String catalogSource;
    bool isCatalogVerified = false;
    bool isDeveloperCatalog = false;
    juce::String catalogError;

    std::vector<Product> products;

    /** The product whose id or display name is `idOrName` (letter case ignored), or nullptr. */
    const Product* findProduct (const juce::String& idOrName) const
    {
        for (const auto& product : products)
            if (product.id.equalsIgnoreCase (idOrName) || product.name.equalsIgnoreCase (idOrName))
                return &product;
        return nullptr;
    }
};
