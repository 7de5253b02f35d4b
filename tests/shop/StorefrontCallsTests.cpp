/*
 * Tests the storefront and order calls against a loopback server that records each request. A test
 * sets the answers, makes the call with a session, then checks both the result and what was sent:
 * method, target, body and the Authorization header. The storefront calls may change the session
 * they are given, through a token refresh or the tester flag, so those tests look at the session
 * afterwards too. The order tests share a fixture with a server, a client and a session that is
 * signed in.
 */
#include "shop/ShopClient.h"
#include "RecordingShop.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
const char* const storefrontPath = "/api/customer/storefront";
const char* const refreshPath = "/api/customer/identity/refresh";
// Written out in full, so a change to the wording the user sees has to be made here as well.
const char* const unreachable = "Couldn't reach the VORN AUDIO shop. Check the internet connection";

// The list is out of order and uneven on purpose: one id comes twice with different names and
// prices, one product has no defaultVariation, one has no "owned" member, which must read as
// false, and one has a EUR price beside the USD one that counts.
const char* const storefrontReply = R"({
    "simulated": true, "openToAll": false, "tester": true, "currency": "USD",
    "products": [
        {"id": "credits-500", "name": "500 credits", "defaultVariation": {"price": {"USD": 5}}, "owned": false},
        {"id": "elvarin-pro", "name": "Old name", "defaultVariation": {"price": {"USD": 10}}, "owned": false},
        {"id": "credits-1000", "name": "1000 credits", "defaultVariation": {"price": {"USD": 9.5, "EUR": 9}}},
        {"id": "free-thing", "name": "Free thing", "owned": true},
        {"id": "elvarin-pro", "name": "Elvarin Pro", "defaultVariation": {"price": {"USD": 49.99}}, "owned": true}
    ]
})";

TEST (ShopStorefront, ReadsFlagsAndProductsAndCopiesTheTesterFlag)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    shop.answer ("GET", storefrontPath, 200, storefrontReply);

    // 600 seconds left is enough for the token to be used without a refresh.
    auto session = signedInSession (600);
    const auto front = client.storefront (session);

    ASSERT_TRUE (front.ok);
    EXPECT_EQ (front.error, "");
    EXPECT_TRUE (front.simulated);
    EXPECT_FALSE (front.openToAll);
    EXPECT_TRUE (front.tester);
    EXPECT_TRUE (session.tester) << "the account's tester flag goes into the session";

    using Product = Shop::Storefront::Product;
    const std::map<juce::String, Product> expected {
        { "credits-1000", Product { "1000 credits", 9.5, false } },
        { "credits-500", Product { "500 credits", 5.0, false } },
        { "elvarin-pro", Product { "Elvarin Pro", 49.99, true } },  // the later duplicate wins
        { "free-thing", Product { "Free thing", 0.0, true } },      // no defaultVariation: price 0, still listed
    };
    // Compares ids, names, prices and ownership in one go, so an additional product fails the test
    // as well as a missing one.
    EXPECT_EQ (front.products, expected);
    // Text order, not number order: "credits-1000" comes before "credits-500" because "1" sorts
    // before "5".
    EXPECT_EQ (front.products.begin()->first, "credits-1000") << "ids in text order";

    const auto sent = shop.requests();
    ASSERT_EQ (sent.size(), 1u) << "a fresh token is used as it is";
    EXPECT_EQ (sent[0].method, "GET");
    EXPECT_EQ (sent[0].target, storefrontPath);
    EXPECT_EQ (sent[0].authorization, "Bearer " + session.accessToken.toStdString());
    EXPECT_FALSE (sent[0].hasContentType);
    EXPECT_TRUE (sent[0].body.empty());
}

TEST (ShopStorefront, RenewsAStaleTokenFirstAndAsksAsAGuestWhenSignedOut)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto renewed = tokenExpiringIn (900);
    shop.answer ("POST", refreshPath, 200, identityReply (renewed, "refresh-2"));
    shop.answer ("GET", storefrontPath, 200, R"({"simulated": false, "openToAll": true, "tester": false, "products": []})");

    // A token with 30 seconds left is still valid but counts as stale, so a refresh must go out
    // before the storefront request.
    auto stale = signedInSession (30);
    stale.tester = true;
    EXPECT_TRUE (client.storefront (stale).ok);
    auto sent = shop.requests();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].path, refreshPath);
    // The renewed token has to be used at once, in the same call, not just kept for the next one.
    EXPECT_EQ (sent[1].authorization, "Bearer " + renewed.toStdString());
    EXPECT_FALSE (stale.tester) << "the storefront's word on the tester flag counts";

    // Signed out, or signed out by a refused refresh: a guest's storefront, no Authorization.
    shop.answer ("POST", refreshPath, 401, "");
    auto runOut = signedInSession (0);
    Shop::Session signedOut;
    // Pointers, so the client works on the sessions themselves and the check below sees that the
    // refused refresh signed runOut out.
    for (auto* session : { &signedOut, &runOut })
    {
        shop.forgetRequests();
        const auto front = client.storefront (*session);
        EXPECT_TRUE (front.ok);
        EXPECT_TRUE (front.openToAll);
        // A refused refresh is not reported as a storefront error, because the guest's storefront
        // did arrive.
        EXPECT_EQ (front.error, "");
        EXPECT_FALSE (session->isSignedIn());
        sent = shop.requests();
        ASSERT_FALSE (sent.empty());
        // Looks at the last request rather than the count: the session that ran out asks for a
        // refresh first, while the one that was never signed in has nothing to refresh.
        EXPECT_EQ (sent.back().path, storefrontPath);
        EXPECT_FALSE (sent.back().hasAuthorization);
    }
}

TEST (ShopStorefront, AFailureGivesItsTextAndAnEmptyStorefront)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });

    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The first body carries a product beside its error, and the product must not get through: a
    // failed status leaves the list empty whatever the body holds.
    for (const auto& c : { Case { 503, R"({"error": {"message": "Closed for stocktaking"}, "products": [{"id": "x"}]})", "Closed for stocktaking" },
                           Case { 500, R"({"error": "internal"})", "The shop couldn't list its products" },
                           Case { 404, "", "The shop couldn't list its products" } })
    {
        shop.answer ("GET", storefrontPath, c.status, c.body);
        Shop::Session session;
        const auto front = client.storefront (session);
        EXPECT_FALSE (front.ok);
        EXPECT_EQ (front.error, c.expected);
        EXPECT_TRUE (front.products.empty());
    }

    const auto nowhere = "http://127.0.0.1:" + juce::String (unusedPort());
    Shop::Session session;
    // Nothing answers here, so the text about the connection is expected, not the one about
    // listing products.
    const auto offline = Shop::Client ({ nowhere, nowhere }).storefront (session);
    EXPECT_FALSE (offline.ok);
    EXPECT_EQ (offline.error, unreachable);
}

/** The shop side of orders: creating answers with a checkout page, reading with a status. */
class ShopOrders : public ::testing::Test
{
protected:
    RecordingShop shop;
    // Must stay declared after shop: its initialiser asks for the address, which exists once the
    // shop's constructor has bound a port.
    const Shop::Client client { { shop.base(), shop.base() } };
    Shop::Session session = signedInSession (600);
};

TEST_F (ShopOrders, StartingPatchesANewOrderIdWithOneProductAndGivesTheCheckout)
{
    // The client makes up the order id, so the path isn't known beforehand and an answer for one
    // fixed path can't be set.
    shop.answerEverything (200, R"({"checkoutUrl": "https://shop.example/checkout/1", "status": "Open"})");

    juce::String firstId, secondId, checkoutUrl;
    // The return value is the error text, so an empty one means success; the id and the checkout
    // address come back through the last two arguments.
    ASSERT_EQ (client.startOrder (session, "elvarin-pro", firstId, checkoutUrl), "");
    EXPECT_EQ (checkoutUrl, "https://shop.example/checkout/1");
    ASSERT_EQ (client.startOrder (session, "elvarin-pro", secondId, checkoutUrl), "");

    // The shape of a random UUID: the third group starts with the version, 4, and the fourth with
    // 8, 9, a or b. Upper-case letters don't match.
    const std::regex lowerCaseUuid ("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE (std::regex_match (firstId.toStdString(), lowerCaseUuid)) << firstId;
    EXPECT_NE (firstId, secondId) << "every purchase names its own order";

    const auto sent = shop.requests();
    ASSERT_EQ (sent.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (sent[i].method, "PATCH");
        EXPECT_EQ (sent[i].target, "/api/customer/orders/" + (i == 0 ? firstId : secondId).toStdString() + "?checkout=true");
        // Compared as text, so the order of the members and the spaces count too. Only the product
        // id comes from the caller; currency, variation and quantity are fixed.
        EXPECT_EQ (sent[i].body, R"({"currency": "USD", "items": [{"type": "Product", "productId": "elvarin-pro", "variationId": "standard", "quantity": 1}]})");
        EXPECT_EQ (sent[i].contentType, "application/json");
        EXPECT_EQ (sent[i].authorization, "Bearer " + session.accessToken.toStdString());
    }
}

TEST_F (ShopOrders, StartingReportsRefusalsAMissingCheckoutAndASignedOutSession)
{
    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The first four replies have a success status but no address to open: it is missing, empty, a
    // file: address or a plain path. Just the last two are refusals by status, where the shop's
    // own message wins over the general text.
    for (const auto& c : { Case { 200, R"({"status": "Open"})", "The shop didn't give a checkout" },
                           Case { 201, R"({"checkoutUrl": ""})", "The shop didn't give a checkout" },
                           Case { 200, R"({"checkoutUrl": "file:///home/ada/.local/share/applications/evil.desktop"})", "The shop didn't give a checkout" },
                           Case { 200, R"({"checkoutUrl": "/usr/bin/xterm"})", "The shop didn't give a checkout" },
                           Case { 409, R"({"message": "You own this already"})", "You own this already" },
                           Case { 500, "Internal Server Error", "The shop couldn't start the purchase" } })
    {
        shop.answerEverything (c.status, c.body);
        juce::String orderId, checkoutUrl;
        EXPECT_EQ (client.startOrder (session, "elvarin-pro", orderId, checkoutUrl), c.expected) << c.body;
        // Empty on each failure, so a caller that misses the error text still has nothing to open.
        EXPECT_EQ (checkoutUrl, "");
    }

    shop.forgetRequests();
    Shop::Session signedOut;
    juce::String orderId, checkoutUrl;
    EXPECT_EQ (client.startOrder (signedOut, "elvarin-pro", orderId, checkoutUrl), "Sign in first");
    EXPECT_TRUE (shop.requests().empty());
    // The session is checked before an id is made, so no order is named that the shop never heard
    // of.
    EXPECT_EQ (orderId, "");
}

TEST_F (ShopOrders, StatusIsTheShopsTextExactlyOrEmptyWhenUnreadable)
{
    const juce::String orderId = "3f2c9a4e-8b1d-4c6e-9f00-1a2b3c4d5e6f";
    const auto path = "/api/customer/orders/" + orderId.toStdString();

    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The shop's spelling is passed on as it is, so "completed" stays different from "Completed".
    // A 404 gives an empty text, and its message is not mistaken for a status.
    for (const auto& c : { Case { 200, R"({"status": "Completed"})", "Completed" },
                           Case { 200, R"({"status": "completed"})", "completed" },  // the caller keeps waiting on this
                           Case { 200, R"({"status": "Cancelled"})", "Cancelled" },
                           Case { 200, R"({"id": "x"})", "" },
                           Case { 404, R"({"message": "No such order"})", "" } })
    {
        shop.forgetRequests();
        // Setting an answer for the same method and path replaces the one from the round before.
        shop.answer ("GET", path, c.status, c.body);
        EXPECT_EQ (client.orderStatus (session, orderId), c.expected) << c.body;

        const auto sent = shop.requests();
        // One call asks once: waiting for a status to change, and asking again, is left to the
        // caller.
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "GET");
        EXPECT_EQ (sent[0].target, path);
        EXPECT_EQ (sent[0].authorization, "Bearer " + session.accessToken.toStdString());
        EXPECT_FALSE (sent[0].hasContentType);
    }

    // Nothing is asked while signed out, nor for an id the Hub never makes.
    shop.forgetRequests();
    Shop::Session signedOut;
    EXPECT_EQ (client.orderStatus (signedOut, orderId), "");
    // The session is signed in here, so the id alone stops the call. Put into the path,
    // "../storefront" would lead to another address and "abc?checkout=true" would add a query, so
    // ids of such shapes are turned away before a request is built.
    for (const auto* odd : { "", "../storefront", "abc?checkout=true", "3f2c9a4e/../../identity" })
        EXPECT_EQ (client.orderStatus (session, odd), "") << odd;
    EXPECT_TRUE (shop.requests().empty());
}
}
