#pragma once

#include "hub/AccountFlow.h"
#include "hub/CatalogFlow.h"
#include "hub/HubModel.h"
#include "hub/HubSettings.h"
#include "hub/Notices.h"
#include "hub/PurchaseFlow.h"
#include "hub/ShopConnection.h"
#include "support/TempFolder.h"
#include "shop/StudioToken.h"
#include "support/TestShop.h"

#include <juce_events/juce_events.h>

/** The account and purchase flows of a Hub in test mode, wired as the window wires them,
    against the maker server's test shop and the demo catalog. Checkouts are recorded
    instead of opened; the clock can be moved on. */
struct ShopFlowFixture
{
    TestShop shop;
    TempFolder folder;
    HubSettings settings = makeSettings (shop, folder);
    HubModel model;
    Notices notices { model };
    CatalogFlow catalogFlow { model, settings };
    ShopConnection connection { settings.dataFolder };
    AccountFlow accountFlow { model, connection, notices, catalogFlow, settings.studioTokenFile };
    juce::StringArray openedCheckouts;
    juce::int64 clockOffsetMs = 0;
    PurchaseFlow purchaseFlow { model, connection, notices, accountFlow, catalogFlow, purchaseOptions() };
    std::vector<int> installed;

    ShopFlowFixture()
    {
        catalogFlow.load();
        connection.useAddresses (model.getShopAddresses());
        accountFlow.onContinueBuy = [this] (const juce::String& id) { purchaseFlow.buy (id); };
        purchaseFlow.onInstall = [this] (int index) { installed.push_back (index); };
    }

    ~ShopFlowFixture() { connection.stop (30000); }

    /** The notice bar's notice once the changes made so far have reached it. */
    const HubModel::Notice& notice()
    {
        notices.updateNow();
        return model.getNotice();
    }

    static HubSettings makeSettings (const TestShop& testShop, const TempFolder& temp)
    {
        HubSettings values;
        values.catalogSource = MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").getFullPathName();
        values.shopOverride = testShop.addresses().shop;
        values.aiOverride = testShop.addresses().ai;
        values.isTestMode = true;
        values.places = { temp / "VST3", temp / "Apps", temp / "installed.json" };
        values.userPlaces = { temp / "home/.vst3", temp / "home/.local/share/vorn-audio",
                              temp / "home/.local/share/TevAudio/Hub/installed.json", {} };
        values.tempFolder = temp / "temp";
        values.dataFolder = temp / "data";
        values.studioTokenFile = temp / "studio/keys.settings";
        return values;
    }

    PurchaseFlow::Options purchaseOptions()
    {
        PurchaseFlow::Options options;
        options.dataFolder = settings.dataFolder;
        options.studioTokenFile = settings.studioTokenFile;
        options.opensBrowser = true;
        options.openInBrowser = [this] (const juce::String& address) { openedCheckouts.add (address); };
        options.now = [this] { return juce::Time::currentTimeMillis() + clockOffsetMs; };
        return options;
    }

    /** Signs up through the flow (a test account when `tester`) and waits for the shop's
        refresh that follows, linked to the AI service or not. */
    bool signUp (bool tester = false, const juce::String& email = TestShop::uniqueEmail())
    {
        accountFlow.signUp ("Ann", email, TestShop::password(), tester ? MakerServerProcess::testerCode() : juce::String());
        return pumpUntil ([this] {
            const auto& credits = model.getCredits();
            return model.getAccount().isSignedIn() && (credits.known || credits.error.isNotEmpty());
        });
    }

    /** Settles the open purchase at the shop as its checkout page would. */
    bool settle (const juce::String& status)
    {
        const auto& purchase = model.getPurchase();
        return purchase.has_value()
            && shop.server.control ("order", juce::JSON::parse ("{\"id\": \"" + purchase->order + "\", \"status\": \"" + status + "\"}"));
    }

    /** Runs the heartbeat's polls until `condition` holds or about ten seconds have passed. */
    bool pumpUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 1000 && ! condition(); ++i)
        {
            purchaseFlow.poll();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        return condition();
    }

    juce::String studioToken() const
    {
        juce::PropertiesFile file (settings.studioTokenFile, Shop::studioTokenFileOptions());
        return file.getValue ("vornToken");
    }
};
