#pragma once

#include "support/MakerServerProcess.h"

#include "shop/ShopClient.h"

/** The maker server's test shop for one test: addresses, fresh accounts and purchases
    settled the way a paid checkout page settles them. */
struct TestShop
{
    TestShop() = default;
    /** A shop that sells what the catalog of another site lists. */
    explicit TestShop (const juce::File& siteRoot) : server (siteRoot) {}

    MakerServerProcess server;

    Shop::Addresses addresses() const { return { server.baseUrl() + "/shop-sim", server.baseUrl() + "/ai" }; }

    /** A new account with a unique email and the password "a long password"; the session
        holds its tokens. Empty session when the shop refused. */
    Shop::Session signUp (const juce::String& name = "Ann", bool tester = false)
    {
        Shop::Session session;
        const Shop::Client client (addresses());
        const auto error = client.signUp (name, uniqueEmail(), password(), tester ? MakerServerProcess::testerCode() : juce::String(),
                                          session);
        jassert (error.isEmpty());
        juce::ignoreUnused (error);
        return session;
    }

    /** Orders the product for the account and pays for it: true when it is owned after. */
    bool buy (Shop::Session& session, const juce::String& productId)
    {
        const Shop::Client client (addresses());
        juce::String orderId, checkoutUrl;
        if (client.startOrder (session, productId, orderId, checkoutUrl).isNotEmpty())
            return false;
        return server.control ("order", juce::JSON::parse ("{\"id\": \"" + orderId + "\", \"status\": \"Completed\"}"));
    }

    static juce::String password() { return "a long password"; }

    static juce::String uniqueEmail()
    {
        static std::atomic<int> counter { 0 };
        return "person" + juce::String (++counter) + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
             + "@example.com";
    }
};
