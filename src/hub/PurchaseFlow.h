#pragma once

#include "hub/AccountFlow.h"
#include "hub/CatalogFlow.h"
#include "hub/HubModel.h"
#include "hub/Notices.h"
#include "hub/ShopConnection.h"

#include <functional>
#include <optional>

/** Buying in the browser: makes an order at the shop, opens its checkout page, keeps the
    purchase in purchase.json while it waits, asks the shop about it every 3 seconds, and once
    it is paid thanks the user, refreshes the shop and the AI credits and installs what was
    bought. It stops waiting after half an hour, or when the user cancels. One purchase at a
    time. Message thread only; the shop calls run on the connection's network thread. */
class PurchaseFlow final
{
public:
    /** Where purchase.json goes and how the checkout reaches the browser. */
    struct Options
    {
        juce::File dataFolder;
        juce::File studioTokenFile;
        /** Opens the checkout automatically when an order is made (off in scripted runs). */
        bool opensBrowser = true;
        std::function<void (const juce::String& address)> openInBrowser;
        /** The computer's clock, milliseconds since 1970. */
        std::function<juce::int64()> now = [] { return juce::Time::currentTimeMillis(); };
    };

    PurchaseFlow (HubModel& model, ShopConnection& connection, Notices& notices, AccountFlow& accountFlow,
                  CatalogFlow& catalogFlow, Options options);

    /** BUY: a product, a Studio edition or a credit pack ("credits-" and the number). */
    void buy (const juce::String& productId);

    /** The user leaves the open purchase (the order stays at the shop). */
    void cancel();

    /** Opens the open purchase's checkout in the browser again. */
    void openCheckout();

    /** Takes up the purchase kept in purchase.json when it is younger than half an hour. Call
        after restoring a sign-in. */
    void resume();

    /** The purchase that purchase.json's text keeps, when it is worth taking up at `nowMs`: a
        JSON object whose "checkout" is a web address and whose "started" is at most
        `longestWaitSeconds` ago. Reads nothing else; the text may come from anywhere. */
    [[nodiscard]] static std::optional<HubModel::Purchase> readKept (const juce::String& purchaseText, juce::int64 nowMs);

    /** The same for the file's object, as the Hub's files are read (OwnFiles). */
    [[nodiscard]] static std::optional<HubModel::Purchase> readKeptObject (const juce::var& kept, juce::int64 nowMs);

    /** The heartbeat's duty: asks the shop about the open purchase every 3 seconds. */
    void poll();

    /** A purchase is open or its order is being made. */
    bool isBusy() const noexcept { return model.getPurchase().has_value() || model.isPurchaseStarting(); }

    /** Installs what was bought (a catalog index), as its card's INSTALL would. */
    std::function<void (int catalogIndex)> onInstall;

    static constexpr juce::uint32 pollIntervalMs = 3000;
    static constexpr juce::int64 longestWaitSeconds = 1800;

private:
    HubModel& model;
    ShopConnection& connection;
    Notices& notices;
    AccountFlow& accountFlow;
    CatalogFlow& catalogFlow;
    const Options options;
    juce::String checkingOrder;  // the order a status request is out for; empty when none
    juce::uint32 lastCheck = 0;

    void check();
    void checked (const juce::String& order, const juce::String& status);
    void purchaseDone (const HubModel::Purchase& purchase);
    void thank (const HubModel::Purchase& purchase);
    void drop (const juce::String& message);
    void save() const;
    juce::File purchaseFile() const { return options.dataFolder.getChildFile ("purchase.json"); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PurchaseFlow)
};
