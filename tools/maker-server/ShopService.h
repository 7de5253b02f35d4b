#pragma once

#include "AccessTokens.h"
#include "CatalogState.h"
#include "ShopAccounts.h"
#include "ShopOrders.h"

#include <atomic>
#include <map>
#include <vector>

/** The shop and AI halves of the maker's web server: accounts and tokens, the storefront,
    orders with their checkout pages, the shop's packages, and the AI service's link. Works
    on plain request and reply values, so it knows nothing of the HTTP library. Safe to use
    from any thread. README.md describes the requests. */
class ShopService final
{
public:
    struct Request
    {
        juce::String method;                              // "GET", "HEAD", "POST", "PATCH"
        juce::String path;                                // decoded, without the query
        std::map<juce::String, juce::String> parameters;  // from the query, and from a form body
        juce::String body;
        juce::String bearerToken;  // from "Authorization: Bearer ..."; empty without one
        juce::String host;         // the Host header, for addresses the client can reach
    };

    struct Reply
    {
        int status = 200;
        juce::String contentType;
        juce::String body;
        juce::File file;  // when set, the reply is this file, streamed
        std::vector<std::pair<juce::String, juce::String>> headers;
    };

    struct Options
    {
        juce::File siteRoot;        // the shop's packages lie in <root>/shop-sim/packages
        juce::String testerCode;    // a sign-up that gives it makes a test account; empty: none does
        juce::String fallbackHost;  // "host:port" for addresses when a request names no usable Host
        juce::String scheme { "http" };  // how the server is reached, for the addresses it hands out
    };

    ShopService (const Options& options, const CatalogState& catalog);

    static constexpr const char* shopBase = "/shop-sim";
    static constexpr const char* aiBase = "/ai";

    Reply handle (const Request& request);

    // The test switches of the control requests.
    void setAccessTokenLifetime (int seconds) { accessTokenLifetime = seconds; }
    void setOpenToAll (bool isOpen) { isOpenToAll = isOpen; }
    bool revokeRefreshTokens (const juce::String& email) { return accounts.revokeRefreshTokens (email); }
    bool setTester (const juce::String& email, bool isTester) { return accounts.setTester (email, isTester); }
    /** Completes (paying for it) or cancels an open order as its checkout page would. Returns an error text. */
    juce::String settleOrder (const juce::String& orderId, bool shouldComplete);
    /** Puts the switches back; accounts and orders stay. */
    void resetSwitches();

    static constexpr int defaultAccessTokenLifetime = 15 * 60;

private:
    Reply signIn (const Request& request);
    Reply signUp (const Request& request);
    Reply refresh (const Request& request);
    Reply storefront (const Request& request);
    Reply createOrder (const Request& request, const juce::String& orderId);
    Reply orderStatus (const Request& request, const juce::String& orderId);
    Reply checkoutPage (const Request& request, const juce::String& orderId);
    Reply settleAtCheckout (const Request& request, const juce::String& orderId, bool shouldComplete);
    Reply package (const Request& request, const juce::String& path);
    Reply linkAi (const Request& request);

    /** The identity calls' reply: who signed in, a new access token and the refresh token. */
    Reply signedIn (const ShopAccounts::Profile& account, const juce::String& refreshToken, int status);
    /** The account a request's bearer token names; nothing when it has none, or a bad one. */
    std::optional<ShopAccounts::Profile> bearer (const Request& request) const;
    /** Pays for an order: the product becomes the account's. Returns the order as it was. */
    std::optional<ShopOrders::Order> complete (const juce::String& orderId);
    juce::String checkoutAddress (const Request& request, const juce::String& orderId, const juce::String& key) const;

    Options options;
    const CatalogState& catalog;
    AccessTokens accessTokens;
    ShopAccounts accounts;
    ShopOrders orders;
    std::atomic<int> accessTokenLifetime { defaultAccessTokenLifetime };
    std::atomic<bool> isOpenToAll { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShopService)
};
