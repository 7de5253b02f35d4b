/*
 * Drives the Hub's purchase flow against a test shop server, from the buy to the thank-you, the
 * forgotten purchase or the one resumed at the next start. An account comes first; buy() then
 * leads to an order that is held both in the model and in purchase.json. settle() changes that
 * order at the shop without telling the Hub, which finds out while pumpUntil() calls poll() and
 * runs the message loop, so checks of an outcome follow a pump. The fixture records installs and
 * opened checkouts instead of carrying them out. readKept() is tested on its own, with the time
 * passed in.
 */
#include "hub/ShopFlowFixture.h"
#include "platform/OwnFiles.h"

#include <gtest/gtest.h>

namespace
{
// Reads the file from disk rather than the model, so it shows what a restarted Hub would find. A
// missing or broken file parses to a void var, whose "order" reads as an empty string.
juce::var keptPurchase (const ShopFlowFixture& hub)
{
    return juce::JSON::parse (hub.settings.dataFolder.getChildFile ("purchase.json"));
}

/** Signs up and starts buying `productId`: true once the checkout is open. */
bool startBuying (ShopFlowFixture& hub, const juce::String& productId)
{
    if (! hub.signUp())
        return false;
    hub.purchaseFlow.buy (productId);
    // The wait also ends when the start is over without a purchase, so a refused order fails
    // quickly instead of using up the ten seconds. Either ending satisfies the wait, hence the
    // second look at the purchase itself.
    return hub.pumpUntil ([&] { return hub.model.getPurchase().has_value() || ! hub.model.isPurchaseStarting(); })
        && hub.model.getPurchase().has_value();
}
}

TEST (PurchaseFlow, APaidCheckoutIsNoticedThankedAndInstalled)
{
    ShopFlowFixture hub;
    ASSERT_TRUE (startBuying (hub, "corvale-bass"));

    const auto purchase = *hub.model.getPurchase();
    // Comparing the whole list proves that the checkout was opened exactly once, not just that it
    // was among the addresses.
    EXPECT_EQ (hub.openedCheckouts, juce::StringArray { purchase.checkout });
    EXPECT_TRUE (purchase.checkout.startsWith (hub.shop.server.baseUrl() + "/shop-sim/checkout/"));
    EXPECT_EQ (hub.model.getStatusLine().text, "Finish buying Corvale Bass in your browser");
    EXPECT_EQ (keptPurchase (hub)["order"].toString(), purchase.order) << "kept in case the Hub closes";
    EXPECT_TRUE (hub.notice().isVisible());

    // A second buy while one is open must change nothing but the status line: the model holds a
    // single purchase, and replacing it would lose track of an order that may still be paid.
    hub.purchaseFlow.buy ("corvale-poly");
    EXPECT_EQ (hub.model.getStatusLine().text, "Finish (or cancel) the purchase that's open first");
    EXPECT_EQ (hub.model.getPurchase()->product, "corvale-bass") << "the open purchase's notice stays";

    // This has to come while the purchase is open, because settle() takes the order id from the
    // model and returns false without one.
    ASSERT_TRUE (hub.settle ("Completed"));
    ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.installed.empty(); }));
    EXPECT_EQ (hub.installed, std::vector<int> { hub.model.indexOfProduct ("corvale-bass") });
    EXPECT_EQ (hub.notice().message, "Thank you: Corvale Bass is yours. Installing it now...");
    EXPECT_FALSE (hub.model.getPurchase().has_value());
    EXPECT_FALSE (hub.settings.dataFolder.getChildFile ("purchase.json").exists());
    EXPECT_TRUE (hub.model.getStorefront().findProduct ("corvale-bass")->owned) << "the storefront was asked again";
}

TEST (PurchaseFlow, AStudioEditionInstallsTheStudioAndACreditPackRaisesTheBalance)
{
    ShopFlowFixture hub;
    ASSERT_TRUE (startBuying (hub, "studio-pro-ai"));
    ASSERT_TRUE (hub.settle ("Completed"));
    ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.installed.empty(); }));
    // The edition's product id isn't what gets installed: the index handed to onInstall is that of
    // the Studio itself.
    EXPECT_EQ (hub.installed, std::vector<int> { hub.model.getStudioIndex() });
    EXPECT_EQ (hub.model.getStudioEditionLabel(), "Elvarin Pro Studio AI");
    EXPECT_EQ (hub.model.getCredits().plan, "proai");

    // Taken before the pack is bought, so that the check measures the rise alone. With the 3,000
    // credits the notice names, the balance here is 2,500.
    const auto before = hub.model.getCredits().balance;
    hub.purchaseFlow.buy ("credits-500");
    ASSERT_TRUE (hub.pumpUntil ([&] { return hub.model.getPurchase().has_value(); }));
    ASSERT_TRUE (hub.settle ("Completed"));
    ASSERT_TRUE (hub.pumpUntil ([&] { return hub.model.getCredits().balance > before; }));
    EXPECT_EQ (hub.model.getCredits().balance, before + 500);
    EXPECT_EQ (hub.notice().message, "Thank you: 500 credits added. Wisp has 3,000 credits now");
    // The one entry is the Studio from the first half of the test; the list is never cleared in
    // between.
    EXPECT_EQ (hub.installed.size(), 1u) << "a pack installs nothing";
}

TEST (PurchaseFlow, ALeftOrCancelledPurchaseBuysNothingAndIsForgotten)
{
    struct Case
    {
        const char* how;
        juce::String expected;
    };
    const Case cases[] = {
        { "Cancelled", "You cancelled the purchase of Corvale Bass at the checkout: nothing was bought" },
        { "left", "The purchase of Corvale Bass was left: nothing was bought. If you pay that checkout later, it turns up here by itself" },
        { "timeout", "The purchase wasn't finished within half an hour, so the Hub stopped waiting. Nothing was bought" },
    };

    for (const auto& c : cases)
    {
        // The fixture below is new for each case, with its own shop, folder and clock, so a moved
        // clock or a leftover purchase.json can't reach the next one.
        SCOPED_TRACE (c.how);
        ShopFlowFixture hub;
        ASSERT_TRUE (startBuying (hub, "corvale-bass"));

        // `how` is a plain char pointer, so it's wrapped in a juce::String to compare the text and
        // not the addresses. The last branch ages the purchase without waiting: the flow's clock
        // adds clockOffsetMs at every reading, and 1,801 s is the first whole second past the
        // limit of 1,800.
        if (juce::String (c.how) == "Cancelled")
            ASSERT_TRUE (hub.settle ("Cancelled"));
        else if (juce::String (c.how) == "left")
            hub.purchaseFlow.cancel();
        else
            hub.clockOffsetMs = (PurchaseFlow::longestWaitSeconds + 1) * 1000;

        ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.model.getPurchase().has_value(); }));
        EXPECT_EQ (hub.notice().message, c.expected);
        EXPECT_FALSE (hub.settings.dataFolder.getChildFile ("purchase.json").exists());
        EXPECT_TRUE (hub.installed.empty());
    }
}

TEST (PurchaseFlow, AnOpenPurchaseIsTakenUpAgainAtTheNextStartWithinHalfAnHour)
{
    ShopFlowFixture hub;
    ASSERT_TRUE (startBuying (hub, "corvale-bass"));
    // Copied while the purchase is open, as the starting point for every case: the loop rewrites
    // the file, and taking up or dropping a purchase may change it.
    const auto kept = hub.settings.dataFolder.getChildFile ("purchase.json").loadFileAsString();
    const auto order = hub.model.getPurchase()->order;

    struct Case
    {
        const char* what;
        juce::int64 clockOffsetMs;
        juce::String checkout;
        bool resumes;
        bool isCutShort = false;  // the file ends part way through
    };
    // An empty checkout leaves the address as it was kept, so each case differs from the "young"
    // one in a single respect.
    const Case cases[] = {
        { "young", 0, {}, true },
        { "older than half an hour", (PurchaseFlow::longestWaitSeconds + 5) * 1000, {}, false },
        { "a checkout that is no web page", 0, "file:///etc/passwd", false },
        { "a file that can't be read", 0, {}, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto text = kept;
        if (c.checkout.isNotEmpty())
        {
            auto json = juce::JSON::parse (text);
            json.getDynamicObject()->setProperty ("checkout", c.checkout);
            text = juce::JSON::toString (json);
        }
        // Ten characters are enough to take the closing brace off, so what is left is no longer
        // valid JSON.
        if (c.isCutShort)
            text = text.dropLastCharacters (10);
        // Written anew for each case, since the one before may have removed the file. The reports
        // gathered so far are then thrown away, so the count further down belongs to this case
        // alone.
        hub.settings.dataFolder.getChildFile ("purchase.json").replaceWithText (text);
        (void) OwnFiles::takeReports();

        // A second set of flows on the same data folder and shop plays the restarted Hub. It has a
        // fresh model, so a purchase found in it can only have come from the file.
        HubModel model;
        Notices notices { model };
        CatalogFlow catalog { model, hub.settings };
        ShopConnection connection { hub.settings.dataFolder };
        AccountFlow account { model, connection, notices, catalog, hub.settings.studioTokenFile };
        auto options = hub.purchaseOptions();
        // Replaces the fixture's clock with one shifted by this case's offset. `c` is held by
        // reference, which is fine as it outlives `purchases`.
        options.now = [&c] { return juce::Time::currentTimeMillis() + c.clockOffsetMs; };
        PurchaseFlow purchases { model, connection, notices, account, catalog, options };
        // The order matters: the catalog supplies the shop's addresses, the connection needs
        // those, and the account has to be signed in again before a purchase can be taken up.
        catalog.load();
        connection.useAddresses (model.getShopAddresses());
        ASSERT_TRUE (account.restore());
        purchases.resume();

        // The message loop hasn't run since resume(), so whether to take the purchase up must be
        // decided within that call, without an answer from the shop.
        EXPECT_EQ (model.getPurchase().has_value(), c.resumes);
        const auto keptAside = hub.settings.dataFolder.findChildFiles (juce::File::findFiles, false, "purchase.unreadable-*.json");
        EXPECT_EQ (keptAside.size(), c.isCutShort ? 1 : 0);
        EXPECT_EQ (OwnFiles::takeReports().size(), c.isCutShort ? 1 : 0);
        if (c.isCutShort && keptAside.size() == 1)
        {
            EXPECT_EQ (keptAside[0].loadFileAsString(), text) << "what it held is kept";
            // Removed so that a case added after this one counts its own set-aside files from
            // zero.
            keptAside[0].deleteFile();
        }
        if (c.resumes)
        {
            EXPECT_EQ (model.getPurchase()->order, order);
            EXPECT_EQ (model.getStatusLine().text, "Still waiting for the purchase of Corvale Bass you started before");
        }
        // Stopped while the flows are still alive: locals are destroyed in reverse order, so
        // `purchases` and `account` go before `connection`.
        connection.stop (30000);
    }
}

TEST (PurchaseFlow, AKeptPurchaseIsTakenUpOnlyWhileYoungWhateverItsStartReads)
{
    constexpr juce::int64 now = 1'700'000'000'000;
    constexpr auto limitMs = (PurchaseFlow::longestWaitSeconds + 1) * 1000;
    // `started` goes into the JSON without quotes, so each case decides whether it is read as a
    // whole number, a fraction or, with quotes of its own, as text.
    const auto kept = [] (const juce::String& started) {
        return R"({"order": "o-1", "product": "corvale-bass", "name": "Corvale Bass", "checkout": "https://shop.example/c/1", "started": )"
             + started + "}";
    };

    struct Case
    {
        juce::String started;
        bool resumes;
    };
    // The last three fail in different ways: 2.5e52 fits a double but no 64-bit integer, 1e400 is
    // too large even for a double, and the final one is the lowest 64-bit integer, so subtracting
    // it from `now` would overflow.
    const Case cases[] = {
        { juce::String (now - 1000), true },
        { juce::String (now - limitMs + 1), true },  // 1800.999 s: only whole seconds count
        { juce::String (now - limitMs), false },
        { "\"" + juce::String (now) + "\"", true },  // a number written as text
        // Beyond what a start can be: once converted with an overflow, and then taken up.
        { "2.5e52", false },
        { "1e400", false },
        { "-9223372036854775808", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PurchaseFlow::readKept (kept (c.started), now).has_value(), c.resumes) << c.started;

    // Valid JSON that isn't an object has no fields to read, and must give nothing.
    EXPECT_FALSE (PurchaseFlow::readKept ("[]", now).has_value());
    EXPECT_EQ (PurchaseFlow::readKept (kept (juce::String (now)), now)->order, "o-1");
}

TEST (PurchaseFlow, CallsDroppedWhenTheShopChangesLeaveNothingWaiting)
{
    ShopFlowFixture hub;
    ASSERT_TRUE (hub.signUp());

    // A refresh the shop doesn't answer holds the network thread; an order and a sign-in
    // wait behind it when the catalog names another shop.
    const auto stalled = juce::JSON::parse (R"({"path": "/shop-sim/api/customer/storefront", "seconds": 60})");
    ASSERT_TRUE (hub.shop.server.control ("stall", stalled));
    hub.accountFlow.refreshShop();
    hub.purchaseFlow.buy ("corvale-bass");
    hub.accountFlow.signIn (hub.model.getAccount().email, TestShop::password());
    // Both flags are set within the calls themselves, as the message loop hasn't run yet. They are
    // what would stay on for good if a dropped call never reported back.
    ASSERT_TRUE (hub.model.isPurchaseStarting());
    ASSERT_TRUE (hub.model.getFormMessage().isBusy);

    // Another path on the same server is enough to count as a different shop.
    hub.connection.useAddresses ({ hub.shop.server.baseUrl() + "/another-shop", hub.shop.server.baseUrl() + "/ai" });
    // The pump gives up after about ten seconds while the stall lasts sixty, so this passes only
    // if the waiting calls are ended without the stalled reply.
    ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.purchaseFlow.isBusy() && ! hub.model.getFormMessage().isBusy; }));
    EXPECT_EQ (hub.model.getFormMessage().text, ShopConnection::notFinishedText);
    EXPECT_EQ (hub.model.getStatusLine().text, ShopConnection::notFinishedText);
    EXPECT_TRUE (hub.model.getStatusLine().isError);

    // BUY works again instead of asking to finish a purchase that never started.
    hub.connection.useAddresses (hub.shop.addresses());
    ASSERT_TRUE (hub.shop.server.control ("clear", stalled));
    hub.purchaseFlow.buy ("corvale-bass");
    EXPECT_NE (hub.model.getStatusLine().text, "Finish (or cancel) the purchase that's open first");
    EXPECT_TRUE (hub.pumpUntil ([&] { return hub.model.getPurchase().has_value(); }));
}
