#pragma once

#include "hub/CatalogFlow.h"
#include "hub/HubModel.h"
#include "hub/Notices.h"
#include "hub/ShopConnection.h"

#include <functional>

/** The account and the shop: restoring the sign-in kept from the last run, signing in,
    making an account and signing out, and refreshing what the shop says (the storefront's
    prices and ownership, the account's tester flag, the AI credits) after each of them, on
    REFRESH and every 90 seconds while signed in. A purchase asked for while signed out waits
    here until the sign-in is done. Message thread only; the shop calls run on the
    connection's network thread. */
class AccountFlow final
{
public:
    /** @param studioTokenFile  where the Studio picks up its sign-in to the AI service */
    AccountFlow (HubModel& model, ShopConnection& connection, Notices& notices, CatalogFlow& catalogFlow,
                 const juce::File& studioTokenFile);

    /** Shows the account kept in session.bin, if any, and refreshes. True when one was kept. */
    bool restore();

    void signIn (const juce::String& email, const juce::String& password);
    void signUp (const juce::String& name, const juce::String& email, const juce::String& password,
                 const juce::String& testerCode);
    /** Forgets the sign-in here (session.bin, the Studio's token the Hub gave it, the credits);
        what is installed stays. Drop an open purchase first. */
    void signOut();

    /** Asks the shop again: the storefront, then (signed in) the AI credits. */
    void refreshShop();

    /** The heartbeat's duty: refreshes every 90 s while signed in and nothing else is going on. */
    void poll (bool isSomethingRunning);

    /** BUY while signed out: remembers the product, opens the profile with `prompt` on the
        sign-in form. The purchase carries on after the sign-in (`onContinueBuy`). */
    void waitForSignInToBuy (const juce::String& productId, const juce::String& prompt);

    /** Explains why a product can't be had yet; in the test shop a guest gets a "Sign in" button. */
    void explainSoon (int catalogIndex);

    /** A purchase that waited for the sign-in carries on (the product id). */
    std::function<void (const juce::String& productId)> onContinueBuy;

    static constexpr juce::uint32 refreshIntervalMs = 90000;

private:
    HubModel& model;
    ShopConnection& connection;
    Notices& notices;
    CatalogFlow& catalogFlow;
    const juce::File studioTokenFile;
    juce::String pendingBuy;
    juce::uint32 lastShopRefresh = 0;

    struct Refresh;
    void refreshed (const Refresh& result);
    void signedIn (const Shop::Session& session, const juce::String& message);
    void identityCall (const juce::String& busyText, const juce::String& successText,
                       std::function<juce::String (Shop::Client&, Shop::Session&)> call);
    void continuePendingBuy();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountFlow)
};
