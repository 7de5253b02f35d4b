/*
 * Answers the command port by reading the HubModel and passing actions on to HubComponent, and
 * keeps no state of its own. getHubState() gathers a new report on each call, mostly from the
 * model, with the lightbox, plugin folder and grid message coming from the component. Keys and
 * opened pages go through the component's own methods, so they have the same effect as in the
 * window.
 */
#include "hub/CommandPortLink.h"

#include "hub/HubComponent.h"
#include "local/ProductLabels.h"

juce::Component& CommandPortLink::getHubComponent()
{
    return hub;
}

HubState CommandPortLink::getHubState()
{
    const auto& model = hub.getModel();
    const auto& catalog = model.getCatalog();
    const auto& navigation = model.getNavigation();

    HubState state;
    state.isLightboxOpen = hub.isLightboxShown();
    // With no product page open there is no product here, and the page's id and installed line
    // keep their defaults.
    if (const auto* product = model.getProduct (navigation.getOpenProduct()))
        state.pageProductId = product->id;
    state.isProfileShown = navigation.isProfileShown();

    const auto& account = model.getAccount();
    state.accountEmail = account.email;
    state.isTesterAccount = account.tester;
    state.studioEdition = model.getStudioEditionLabel();

    const auto& credits = model.getCredits();
    state.areCreditsKnown = credits.known;
    state.creditBalance = credits.balance;
    state.creditPlan = credits.plan;
    state.creditsError = credits.error;

    // The three purchase fields are filled only while the model holds a purchase; otherwise they
    // stay at their defaults.
    if (const auto& purchase = model.getPurchase())
    {
        state.isPurchaseWaiting = true;
        state.purchaseProductName = purchase->name;
        state.checkoutAddress = purchase->checkout;
    }

    state.installsJustForMe = model.getInstallScope() == InstallScope::justMe;
    if (const auto* page = model.getProduct (model.getNavigation().getOpenProduct()))
        state.pageInstalledLine = pageInstalledLine (*page, model.installedOf (*page));
    state.pluginFolder = hub.getPluginFolder();
    state.isJobWorking = model.getJob().isWorking;
    state.statusText = model.getStatusLine().text;
    state.isStatusError = model.getStatusLine().isError;
    state.isNoticeVisible = model.getNotice().isVisible();
    state.noticeText = model.getNotice().message;
    // Empty whenever the grid is hidden, because HubComponent reports its message only while the
    // grid shows.
    state.emptyGridMessage = hub.getGridMessage();

    state.shopAddress = model.getShopAddresses().shop;
    state.isTestShop = model.getStorefront().simulated;
    state.shopError = model.getStorefront().error;
    state.catalogSource = catalog.source;
    state.isCatalogVerified = catalog.verified;
    state.isDeveloperCatalog = catalog.developer;
    state.catalogError = catalog.error;

    for (const auto& product : catalog.products)
    {
        const auto installed = model.installedOf (product);
        // The version and the just-for-me flag count only for a product that is present: one that
        // is absent reports an empty version and false. Whether a copy is kept is reported either
        // way.
        state.products.push_back ({ product.id, product.name, installed.present,
                                    installed.present ? installed.version : juce::String(),
                                    installed.present && installed.scope == InstallScope::justMe,
                                    installed.keptAt.isNotEmpty() });
    }
    return state;
}

juce::Array<juce::Viewport*> CommandPortLink::getScrollableViewports()
{
    return hub.getScrollableViewports();
}

bool CommandPortLink::handleKey (const juce::KeyPress& key)
{
    return hub.keyPressed (key);
}

void CommandPortLink::openProduct (const juce::String& productId)
{
    hub.openProduct (hub.getModel().indexOfProduct (productId));
}

void CommandPortLink::openProfile()
{
    hub.openProfile();
}

bool CommandPortLink::enlargePicture (int pictureIndex)
{
    return hub.enlargePicture (pictureIndex);
}
