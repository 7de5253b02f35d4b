// The maker server's shop and AI service, talked to over HTTP as the Hub and a browser do.

#include "platform/Crypto.h"
#include "support/JsonObject.h"
#include "support/MakerServerProcess.h"
#include "support/TempFolder.h"
#include "tools/ShopTestClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

namespace
{
// Twelve hex digits of a random UUID keep the accounts of one test apart. An address that was made
// here but not signed up also serves as an unknown account.
juce::String freshEmail (const juce::String& who = "buyer")
{
    return who + "-" + juce::Uuid().toString().substring (0, 12) + "@example.com";
}

// Decodes one dot-separated part of a token as JSON: 0 is the header, 1 the payload. The signature
// isn't checked here. A missing part reads as an empty string, so the caller gets a void var and
// its getProperty defaults.
juce::var tokenPart (const juce::String& token, int index)
{
    const auto part = juce::StringArray::fromTokens (token, ".", "")[index];
    auto base64 = part.replaceCharacter ('-', '+').replaceCharacter ('_', '/');
    // Tokens leave out the base64 padding, but the decoder works in groups of four characters. A
    // part of 26 characters gets two "=" and one of 27 gets one, both ending at 28.
    while (base64.length() % 4 != 0)
        base64 << "=";
    juce::MemoryOutputStream bytes;
    juce::Base64::convertFromBase64 (bytes, base64);
    return juce::JSON::parse (bytes.toString());
}

// The way back from tokenPart, used to build forged parts: the URL alphabet without padding, so
// "x" becomes "eA" and not "eA==". The byte count leaves out the terminating zero, which would
// otherwise be encoded too.
juce::String base64Url (const juce::String& text)
{
    return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8()).replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
}

// Whole seconds, rounded down: the unit of a token's "exp" and of the AI link's "renews", which
// are compared with it.
juce::int64 nowSeconds() { return juce::Time::currentTimeMillis() / 1000; }

juce::MemoryBlock toMemory (const std::string& bytes) { return { bytes.data(), bytes.size() }; }

// Gives an empty string when the zip has no such entry, so a comparison with the expected text
// fails instead of crashing.
juce::String zipEntryText (const std::string& zipBytes, const juce::String& entryName)
{
    // The memory stream reads zipBytes in place (false means no copy), so the string must outlive
    // the zip. The zip owns the stream and deletes it (true).
    juce::ZipFile zip (new juce::MemoryInputStream (zipBytes.data(), zipBytes.size(), false), true);
    const auto* entry = zip.getEntry (entryName);
    std::unique_ptr<juce::InputStream> stream (entry != nullptr ? zip.createStreamForEntry (*entry) : nullptr);
    return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
}
}

// Gives each test a maker server of its own and a client that talks to it, so switches set through
// control and accounts made in one test don't have to be undone for the next.
class MakerServerShop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT in SetUp also keeps the test body from running, so the tests
        // can use server and shop without checking them for null.
        if (! MakerServerProcess::devKeyFile().existsAsFile())
            GTEST_SKIP() << "needs the development key: configure with -DVORN_HUB_DEV_KEY=ON";
        ASSERT_TRUE (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").existsAsFile())
            << "build the demo_content target first";
        server = std::make_unique<MakerServerProcess>();
        ASSERT_TRUE (server->isRunning());
        shop = std::make_unique<ShopTestClient> (server->baseUrl());
    }

    // Signs up a new buyer, as a tester when the code is right. The check is an EXPECT because
    // ASSERT can't be used in a function that returns a value; after a failure the test goes on
    // with the account as it came back.
    ShopTestClient::Account newAccount (const juce::String& testerCode = {})
    {
        auto account = shop->signUp (freshEmail(), testerCode);
        EXPECT_EQ (account.status, 201);
        return account;
    }

    // Declared before the client so that it is destroyed after it: members go in reverse order,
    // and the server outlives whatever the client still holds.
    std::unique_ptr<MakerServerProcess> server;
    std::unique_ptr<ShopTestClient> shop;
};

TEST_F (MakerServerShop, SignUpAndSignInGiveTheAccountAndRefuseWithAReason)
{
    // The capital letter matters: the reply has to give the address back as it was typed, although
    // sign-in finds it in any case.
    const auto email = freshEmail ("Ann");
    const auto made = shop->signUp (email);
    ASSERT_EQ (made.status, 201);
    EXPECT_EQ (made.name, "Test Buyer");
    EXPECT_EQ (made.email, email);
    EXPECT_TRUE (made.id.isNotEmpty() && made.accessToken.isNotEmpty() && made.refreshToken.isNotEmpty());

    // Emails are found whatever their case; the password is taken exactly as typed.
    const auto signedIn = shop->signIn (email.toUpperCase());
    ASSERT_EQ (signedIn.status, 200);
    EXPECT_EQ (signedIn.id, made.id);
    // Signing in hands out a further refresh token instead of repeating the first one, so two
    // devices can each hold their own.
    EXPECT_NE (signedIn.refreshToken, made.refreshToken);

    // Holds a function rather than a reply, so each request is sent inside the loop below, under
    // the trace that names its case.
    struct Case
    {
        const char* what;
        std::function<ShopReply()> send;
        int status;
    };
    // Builds the JSON by hand instead of going through the client's signUp, so a case can spoil
    // one field and leave the others valid.
    const auto signUpBody = [] (const juce::String& name, const juce::String& mail, const juce::String& password, const juce::String& code) {
        return juce::JSON::toString (jsonObject ({ { "name", name }, { "email", mail }, { "password", password }, { "testerCode", code } }), true);
    };
    const auto signUp = [&] (const juce::String& body) { return shop->send ("POST", "/shop-sim/api/customer/identity/sign-up", body); };
    // Sign-in takes the email in the query and the bare password as a plain text body. The email
    // is escaped as a parameter, which turns "@" into "%40".
    const auto signIn = [&] (const juce::String& mail, const juce::String& password) {
        return shop->send ("POST", "/shop-sim/api/customer/identity/sign-in?email=" + juce::URL::addEscapeChars (mail, true), password, "text/plain");
    };

    // Each case breaks one thing. A wrong password and an unknown email both give 401, so the
    // status doesn't tell which of the two was wrong. A name of nothing but spaces counts as no
    // name.
    const std::vector<Case> refusals {
        { "wrong password", [&] { return signIn (email, " a long test password"); }, 401 },
        { "unknown email", [&] { return signIn (freshEmail(), ShopTestClient::password); }, 401 },
        { "no password", [&] { return signIn (email, ""); }, 401 },
        { "email taken, in another case", [&] { return signUp (signUpBody ("Other", email.toUpperCase(), "another password", "")); }, 409 },
        { "not an email", [&] { return signUp (signUpBody ("Other", "no-at-sign.example.com", "another password", "")); }, 400 },
        { "short password", [&] { return signUp (signUpBody ("Other", freshEmail(), "short", "")); }, 400 },
        { "no name", [&] { return signUp (signUpBody ("  ", freshEmail(), "another password", "")); }, 400 },
        { "wrong tester code", [&] { return signUp (signUpBody ("Other", freshEmail(), "another password", "guess")); }, 403 },
        { "not JSON", [&] { return signUp ("name=Other"); }, 400 },
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE (refusal.what);
        const auto reply = refusal.send();
        // EXPECT rather than ASSERT, so one wrong answer doesn't hide the cases after it.
        EXPECT_EQ (reply.status, refusal.status) << reply.body;
        EXPECT_TRUE (reply.text ("message").isNotEmpty()) << "the Hub shows the reason: " << reply.body;
        EXPECT_TRUE (reply.text ("accessToken").isEmpty());
    }
    EXPECT_EQ (shop->signIn (email).status, 200) << "refusals change nothing";
}

TEST_F (MakerServerShop, AccessTokensAreSignedAndRefusedWhenForgedOrRunOut)
{
    const auto account = newAccount();
    const auto parts = juce::StringArray::fromTokens (account.accessToken, ".", "");
    // The forgeries below are put together from these three parts (header, payload, signature), so
    // there is no point in going on without them.
    ASSERT_EQ (parts.size(), 3);
    for (const auto& part : parts)
        EXPECT_TRUE (part.isNotEmpty() && part.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_")) << part;

    const auto payload = tokenPart (account.accessToken, 1);
    EXPECT_EQ (payload.getProperty ("sub", {}).toString(), account.id);
    const auto expires = (juce::int64) payload.getProperty ("exp", 0);
    // New tokens last 15 minutes, 900 seconds. The five seconds of slack cover the time between
    // the server making the token and this line, and the rounding to whole seconds.
    EXPECT_NEAR ((double) (expires - nowSeconds()), 15.0 * 60.0, 5.0);

    // A random id that no order was made with, so a good token gets as far as the order lookup and
    // meets 404 there.
    const auto orders = "/shop-sim/api/customer/orders/" + juce::Uuid().toDashedString();
    // Tries the token on three services: orders, storefront and AI link. The && stops at the first
    // refusal, so after a 401 from the orders the other two aren't asked; the loop over the
    // forgeries asks them separately for that reason.
    const auto isAccepted = [&] (const juce::String& token) {
        // A token is checked wherever it is used: here an unknown order (404) means it was accepted.
        const auto status = shop->get (orders, token).status;
        EXPECT_TRUE (status == 404 || status == 401) << status;
        return status == 404 && shop->storefront (token).status == 200 && shop->linkAi (token).status == 200;
    };
    EXPECT_TRUE (isAccepted (account.accessToken));

    // Forged: another account's id under the old signature, no signature, "alg": "none", a
    // signature of other bytes, and not a token at all.
    juce::var otherPayload (payload.getDynamicObject()->clone().release());
    // The clone leaves payload itself as it was. The id belongs to an account that really exists,
    // so the refusal has to come from the signature and not from an unknown account.
    otherPayload.getDynamicObject()->setProperty ("sub", newAccount().id);
    const auto otherSubject = base64Url (juce::JSON::toString (otherPayload, true));
    const auto noneHeader = base64Url ("{\"alg\":\"none\",\"typ\":\"JWT\"}");
    for (const auto& forged : { parts[0] + "." + otherSubject + "." + parts[2], parts[0] + "." + parts[1] + ".",
                                noneHeader + "." + parts[1] + ".", parts[0] + "." + parts[1] + "." + base64Url ("x"),
                                juce::String ("not-a-token") })
    {
        SCOPED_TRACE (forged);
        EXPECT_FALSE (isAccepted (forged));
        // The storefront also answers guests, with 200 and no token. Treating a bad token as no
        // token would hide a broken sign-in from the Hub, so it has to be 401.
        EXPECT_EQ (shop->storefront (forged).status, 401) << "a bad token is refused, not taken for a guest";
        EXPECT_EQ (shop->linkAi (forged).status, 401);
        EXPECT_TRUE (shop->linkAi (forged).text ("message").isNotEmpty());
    }

    // A token that has run out: lifetime 0 makes tokens that are out the moment they are made.
    ASSERT_TRUE (server->control ("token-lifetime", jsonObject ({ { "seconds", 0 } })));
    // The account signs in again because its first token was made before the switch and carries
    // its own 15-minute expiry.
    const auto expired = shop->signIn (account.email);
    ASSERT_EQ (expired.status, 200);
    // With a lifetime of 0, "exp" is the second in which the token was made, so it is equal to or
    // below the present second. A token counts as run out even when the two are equal.
    EXPECT_LE ((juce::int64) tokenPart (expired.accessToken, 1).getProperty ("exp", 0), nowSeconds());
    EXPECT_FALSE (isAccepted (expired.accessToken));

    ASSERT_TRUE (server->control ("reset"));
    EXPECT_TRUE (isAccepted (shop->signIn (account.email).accessToken)) << "reset brings the usual lifetime back";
    // control returns false when the server turns a request down; a negative lifetime is one such
    // case.
    EXPECT_FALSE (server->control ("token-lifetime", jsonObject ({ { "seconds", -1 } })));
}

TEST_F (MakerServerShop, RefreshRotatesAndRevokingEndsEveryRefreshToken)
{
    const auto account = newAccount();

    // A refresh spends the refresh token it is given and answers with a new pair. The chain in
    // this test is account, then renewed, then again, and each step must use the newest refresh
    // token.
    const auto renewed = shop->refresh (account.refreshToken, account.accessToken);
    ASSERT_EQ (renewed.status, 200);
    EXPECT_EQ (renewed.id, account.id);
    EXPECT_EQ (renewed.email, account.email);
    EXPECT_NE (renewed.refreshToken, account.refreshToken);
    EXPECT_EQ (shop->storefront (renewed.accessToken).status, 200);

    // The old refresh token stopped working; an expired or empty access token in the body doesn't matter.
    const auto reused = shop->refresh (account.refreshToken, renewed.accessToken);
    EXPECT_EQ (reused.status, 401);
    const auto again = shop->refresh (renewed.refreshToken, "");
    ASSERT_EQ (again.status, 200);

    // Revoking ends every refresh token of the account, and no other account's.
    const auto otherDevice = shop->signIn (account.email);
    // Made before the revoke, so its refresh token was there to be hit if the revoke reached too
    // far.
    const auto someoneElse = newAccount();
    ASSERT_TRUE (server->control ("revoke", jsonObject ({ { "email", account.email } })));
    EXPECT_EQ (shop->refresh (again.refreshToken, again.accessToken).status, 401);
    EXPECT_EQ (shop->refresh (otherDevice.refreshToken, otherDevice.accessToken).status, 401);
    EXPECT_EQ (shop->refresh (someoneElse.refreshToken, someoneElse.accessToken).status, 200);
    EXPECT_EQ (shop->signIn (account.email).status, 200) << "signing in again works";

    // Revoking for an address without an account is turned down, so a misspelt email in a test
    // shows up instead of passing quietly.
    EXPECT_FALSE (server->control ("revoke", jsonObject ({ { "email", freshEmail() } })));
    EXPECT_EQ (shop->refresh ("", "").status, 401);
}

TEST_F (MakerServerShop, StorefrontListsWhatCostsMoneyAndWhatTheAccountOwns)
{
    const auto guest = shop->storefront();
    ASSERT_EQ (guest.status, 200);
    // Here and below, the default is the opposite of what is expected: false where true must come,
    // true where false must. A property missing from the reply then fails the check instead of
    // passing by luck.
    EXPECT_TRUE ((bool) guest.json.getProperty ("simulated", false));
    EXPECT_TRUE ((bool) guest.json.getProperty ("openToAll", false));
    EXPECT_FALSE ((bool) guest.json.getProperty ("tester", true));

    struct Listed
    {
        const char* id;
        const char* name;
        double price;
    };
    // Ids, names and US dollar prices as the demo catalog gives them; a change there has to be
    // made here too. It is a selection: other paid products, such as vey-echo, are bought further
    // down.
    const Listed listed[] = { { "sable-keys", "Sable Keys", 45.0 }, { "penthal-room", "Penthal Room", 24.99 }, { "studio-pro", "Elvarin Pro Studio", 149.0 }, { "studio-pro-ai", "Elvarin Pro Studio AI", 249.0 }, { "credits-500", "500 credits", 4.99 }, { "credits-1000", "1,000 credits", 8.99 }, { "credits-2500", "2,500 credits", 19.99 } };
    for (const auto& expected : listed)
    {
        const auto product = ShopTestClient::storefrontProduct (guest, expected.id);
        EXPECT_EQ (product.getProperty ("name", {}).toString(), expected.name) << expected.id;
        EXPECT_DOUBLE_EQ ((double) product.getProperty ("defaultVariation", {}).getProperty ("price", {}).getProperty ("USD", 0.0), expected.price) << expected.id;
        EXPECT_FALSE ((bool) product.getProperty ("owned", true)) << expected.id;
    }
    // storefrontProduct gives a void var for an id that isn't listed, so products that cost
    // nothing must be absent, not listed at a price of 0.
    for (const auto* notSold : { "corvale-one", "studio", "studio-lite", "lumen-lyric", "sable-strings" })
        EXPECT_TRUE (ShopTestClient::storefrontProduct (guest, notSold).isVoid()) << notSold << " costs nothing";

    // Ownership is the account's own.
    const auto owner = newAccount();
    ASSERT_TRUE (shop->buy (owner, "sable-keys"));
    // False both for a product that isn't owned and for one that isn't listed, because a void var
    // answers with the default. A false result alone therefore doesn't prove that the product is
    // for sale.
    const auto isOwned = [] (const ShopReply& storefront, const char* id) {
        return (bool) ShopTestClient::storefrontProduct (storefront, id).getProperty ("owned", false);
    };
    EXPECT_TRUE (isOwned (shop->storefront (owner.accessToken), "sable-keys"));
    EXPECT_FALSE (isOwned (shop->storefront (owner.accessToken), "vey-echo"));
    EXPECT_FALSE (isOwned (shop->storefront (newAccount().accessToken), "sable-keys"));
    EXPECT_FALSE (isOwned (shop->storefront(), "sable-keys"));

    // Closed to all, the test shop sells to test accounts only: made with the tester code,
    // or made testers later.
    ASSERT_TRUE (server->control ("shop", jsonObject ({ { "openToAll", false } })));
    // Signing up still works while the shop is closed, with or without the code. What changes is
    // who may order.
    const auto tester = newAccount (MakerServerProcess::testerCode());
    const auto ordinary = newAccount();
    EXPECT_FALSE ((bool) shop->storefront (ordinary.accessToken).json.getProperty ("openToAll", true));
    EXPECT_TRUE ((bool) shop->storefront (tester.accessToken).json.getProperty ("tester", false));
    EXPECT_FALSE ((bool) shop->storefront (ordinary.accessToken).json.getProperty ("tester", true));

    // 403 and not 401: the token is good, but the account isn't a tester.
    const auto refused = shop->startOrder (ordinary.accessToken, "vey-echo");
    EXPECT_EQ (refused.status, 403);
    EXPECT_TRUE (refused.text ("message").isNotEmpty());
    EXPECT_TRUE (shop->buy (tester, "vey-echo"));

    // Without a "tester" value the request makes the account a tester; with false, as below, it
    // takes that away again. The account's existing access token is used throughout, so the change
    // works without a new sign-in.
    ASSERT_TRUE (server->control ("tester", jsonObject ({ { "email", ordinary.email } })));
    EXPECT_TRUE ((bool) shop->storefront (ordinary.accessToken).json.getProperty ("tester", false));
    EXPECT_TRUE (shop->buy (ordinary, "vey-echo"));
    ASSERT_TRUE (server->control ("tester", jsonObject ({ { "email", ordinary.email }, { "tester", false } })));
    EXPECT_FALSE ((bool) shop->storefront (ordinary.accessToken).json.getProperty ("tester", true));

    // A reset undoes the switches but keeps the accounts and what they own, so a test can reset
    // halfway and go on with the same buyer.
    ASSERT_TRUE (server->control ("reset"));
    EXPECT_TRUE ((bool) shop->storefront().json.getProperty ("openToAll", false)) << "reset opens the shop again";
    EXPECT_TRUE (isOwned (shop->storefront (owner.accessToken), "sable-keys")) << "accounts stay through a reset";
}

TEST_F (MakerServerShop, CheckoutFormPaysOrCancelsTheOrder)
{
    const auto buyer = newAccount();
    const auto stranger = newAccount();

    const auto order = shop->startOrder (buyer.accessToken, "penthal-plate");
    // Any 2xx will do: 200 / 100 and 201 / 100 are both 2 in whole numbers.
    ASSERT_EQ (order.status / 100, 2) << order.body;
    EXPECT_EQ (order.text ("status"), "Open");
    const auto orderPath = "/shop-sim/api/customer/orders/" + order.text ("id");
    EXPECT_TRUE (order.text ("checkoutUrl").startsWith (server->baseUrl() + "/shop-sim/checkout/" + order.text ("id")));

    // The page names the product and its price; only the address that carries its key opens it.
    const auto checkoutPath = order.text ("checkoutUrl").substring (server->baseUrl().length());
    const auto page = shop->get (checkoutPath);
    EXPECT_EQ (page.status, 200);
    EXPECT_NE (page.body.find ("Penthal Plate"), std::string::npos);
    EXPECT_NE (page.body.find ("$39"), std::string::npos);
    EXPECT_EQ (page.body.find ("<script"), std::string::npos);
    // First the address without its query, then with the key's value replaced by "wrong". Both
    // give 404, the answer for an order that doesn't exist, so neither tells that the order is
    // there.
    EXPECT_EQ (shop->get (checkoutPath.upToFirstOccurrenceOf ("?", false, false)).status, 404);
    EXPECT_EQ (shop->get (checkoutPath.upToFirstOccurrenceOf ("=", true, false) + "wrong").status, 404);

    // Only the order's account reads its status.
    EXPECT_EQ (shop->get (orderPath, buyer.accessToken).text ("status"), "Open");
    // A stranger gets 404 rather than 403, which would give away that the id is in use. Without a
    // sign-in the answer is 401.
    EXPECT_EQ (shop->get (orderPath, stranger.accessToken).status, 404);
    EXPECT_EQ (shop->get (orderPath).status, 401);

    // The other button stays on a page that is still open in the browser after the first one was pressed.
    const auto pay = shop->readCheckoutForm (order.text ("checkoutUrl"), "Pay");
    const auto cancel = shop->readCheckoutForm (order.text ("checkoutUrl"), "Cancel");
    const auto paid = shop->submit (pay);
    EXPECT_EQ (paid.status, 200);
    EXPECT_NE (paid.body.find ("Penthal Plate"), std::string::npos) << paid.body;
    EXPECT_EQ (shop->get (orderPath, buyer.accessToken).text ("status"), "Completed");
    EXPECT_TRUE ((bool) ShopTestClient::storefrontProduct (shop->storefront (buyer.accessToken), "penthal-plate").getProperty ("owned", false));
    EXPECT_EQ (shop->submit (cancel).status, 409) << "a paid order stays paid";
    // The same form sent again, as on a double click or a reload, gets the same 200 as the first
    // time.
    EXPECT_EQ (shop->submit (pay).status, 200) << "paying twice is harmless";
    EXPECT_EQ (shop->get (checkoutPath).status, 200) << "the page now says it is paid";

    const auto given = shop->startOrder (buyer.accessToken, "ostra-tape");
    // Read before the cancel, to hold a Pay form whose order is cancelled by the time it is sent.
    const auto payLater = shop->readCheckoutForm (given.text ("checkoutUrl"), "Pay");
    EXPECT_EQ (shop->pressAtCheckout (given.text ("checkoutUrl"), "Cancel").status, 200);
    EXPECT_EQ (shop->get ("/shop-sim/api/customer/orders/" + given.text ("id"), buyer.accessToken).text ("status"), "Cancelled");
    EXPECT_EQ (shop->submit (payLater).status, 409) << "a cancelled order can't be paid";
    // The same form with another key. The order is cancelled, so the right key gives 409; the 404
    // here shows that a wrong key is turned away before the order's state comes into the answer.
    auto forgedKey = payLater;
    forgedKey.fields["key"] = "guessed";
    EXPECT_EQ (shop->submit (forgedKey).status, 404);
    EXPECT_FALSE ((bool) ShopTestClient::storefrontProduct (shop->storefront (buyer.accessToken), "ostra-tape").getProperty ("owned", true));

    // The control request settles an order as the page would.
    const auto settled = shop->startOrder (buyer.accessToken, "ostra-tape");
    ASSERT_TRUE (server->control ("order", jsonObject ({ { "id", settled.text ("id") }, { "status", "Completed" } })));
    EXPECT_EQ (shop->get ("/shop-sim/api/customer/orders/" + settled.text ("id"), buyer.accessToken).text ("status"), "Completed");
    // A completed order can't be cancelled through control either, just as the page's Cancel
    // button gets 409 after paying.
    EXPECT_FALSE (server->control ("order", jsonObject ({ { "id", settled.text ("id") }, { "status", "Cancelled" } })));

    // Orders the shop won't take, each with a reason.
    const auto takenId = juce::Uuid().toDashedString();
    ASSERT_EQ (shop->startOrder (stranger.accessToken, "marlow-kits", takenId).status / 100, 2);
    // Holds the reply itself, unlike the sign-up cases: the requests are sent while the array is
    // filled, from top to bottom, and the loop just checks the answers.
    struct Case
    {
        const char* what;
        ShopReply reply;
        int status;
    };
    // The cases lean on what happened above: penthal-plate is owned because the buyer paid for it,
    // and takenId is the stranger's. A free product gets the same 404 as an unknown one, because
    // neither is sold.
    const Case refusals[] = {
        { "no sign-in", shop->startOrder ({}, "marlow-kits"), 401 },
        { "an id that isn't a UUID", shop->startOrder (buyer.accessToken, "marlow-kits", "order-1"), 400 },
        { "an unknown product", shop->startOrder (buyer.accessToken, "no-such-product"), 404 },
        { "a free product", shop->startOrder (buyer.accessToken, "corvale-one"), 404 },
        { "another account's order id", shop->startOrder (buyer.accessToken, "marlow-kits", takenId), 409 },
        { "owned already", shop->startOrder (buyer.accessToken, "penthal-plate"), 409 },
        { "not out yet", shop->startOrder (buyer.accessToken, "corvale-wave"), 409 },
        { "two products", shop->send ("PATCH", "/shop-sim/api/customer/orders/" + juce::Uuid().toDashedString() + "?checkout=true", R"({"currency": "USD", "items": []})", "application/json", buyer.accessToken),
          400 },
    };
    for (const auto& refusal : refusals)
    {
        EXPECT_EQ (refusal.reply.status, refusal.status) << refusal.what << ": " << refusal.reply.body;
        EXPECT_TRUE (refusal.reply.text ("message").isNotEmpty()) << refusal.what;
    }
}

TEST_F (MakerServerShop, PurchasesFeedTheAiLink)
{
    const auto account = newAccount();
    // Asks the server anew on each call, so every use below sees the balance and plan as they are
    // after the latest purchase.
    const auto link = [&] { return shop->linkAi (account.accessToken); };

    const auto fresh = link();
    ASSERT_EQ (fresh.status, 200) << fresh.body;
    EXPECT_TRUE (fresh.text ("token").isNotEmpty());
    EXPECT_NE (fresh.text ("token"), account.accessToken);
    // A new account starts with no credits, no plan and no renewal. The default of -1 keeps a
    // missing number from passing as 0.
    EXPECT_DOUBLE_EQ ((double) fresh.json.getProperty ("balance", -1), 0.0);
    EXPECT_EQ (fresh.text ("plan"), "");
    EXPECT_EQ ((juce::int64) fresh.json.getProperty ("renews", -1), 0);

    ASSERT_TRUE (shop->buy (account, "credits-500"));
    ASSERT_TRUE (shop->buy (account, "credits-500")) << "packs can be bought again";
    // Two packs of 500 add up to 1000. A pack is used up rather than owned, so the storefront must
    // go on offering it as not owned.
    EXPECT_DOUBLE_EQ ((double) link().json.getProperty ("balance", 0), 1000.0);
    EXPECT_FALSE ((bool) ShopTestClient::storefrontProduct (shop->storefront (account.accessToken), "credits-500").getProperty ("owned", true));

    ASSERT_TRUE (shop->buy (account, "studio-pro"));
    // The Pro edition adds 150 credits to the 1000 already there. It is bought once and doesn't
    // renew, so "renews" stays 0.
    EXPECT_DOUBLE_EQ ((double) link().json.getProperty ("balance", 0), 1150.0);
    EXPECT_EQ (link().text ("plan"), "pro");
    EXPECT_EQ ((juce::int64) link().json.getProperty ("renews", -1), 0);

    ASSERT_TRUE (shop->buy (account, "studio-pro-ai"));
    const auto proAi = link();
    // The AI edition adds 2500 to the 1150, which makes 3650: earlier credits are kept, while the
    // plan "proai" takes the place of "pro".
    EXPECT_DOUBLE_EQ ((double) proAi.json.getProperty ("balance", 0), 3650.0);
    EXPECT_EQ (proAi.text ("plan"), "proai");
    // The renewal lies 30 days ahead, 2,592,000 seconds, with ten seconds of slack for the time
    // the requests take.
    EXPECT_NEAR ((double) ((juce::int64) proAi.json.getProperty ("renews", 0) - nowSeconds()), 30.0 * 24 * 3600, 10.0);

    EXPECT_EQ (shop->send ("POST", "/ai/v1/link", "{}").status, 401);
}

TEST_F (MakerServerShop, ShopPackagesGoOnlyToAccountsThatMayHaveThem)
{
    const auto shopPackages = MakerServerProcess::demoSiteFolder().getChildFile ("shop-sim/packages");
    // Four accounts with different rights: nothing bought, one plug-in, the Pro edition, and the
    // Pro AI edition.
    const auto nobody = newAccount();
    const auto pluginOwner = newAccount();
    const auto proOwner = newAccount();
    const auto proAiOwner = newAccount();
    ASSERT_TRUE (shop->buy (pluginOwner, "sable-keys"));
    ASSERT_TRUE (shop->buy (proOwner, "studio-pro"));
    ASSERT_TRUE (shop->buy (proAiOwner, "studio-pro-ai"));

    struct Case
    {
        const char* file;
        juce::String token;
        int status;
    };
    // 401 means no valid token, 403 a good token without the right to the file, and 404 a name the
    // shop doesn't hand out, whoever asks. Studio Lite needs just an account. Pro AI includes the
    // Pro package, but Pro doesn't include Pro AI, and no edition includes a plug-in such as
    // sable-keys.
    const Case cases[] = {
        { "sable-keys.zip", {}, 401 },
        { "sable-keys.zip", "forged.token.here", 401 },
        { "sable-keys.zip", nobody.accessToken, 403 },
        { "sable-keys.zip", proAiOwner.accessToken, 403 },
        { "sable-keys.zip", pluginOwner.accessToken, 200 },
        { "studio-lite.zip", {}, 401 },
        { "studio-lite.zip", nobody.accessToken, 200 },
        { "studio-pro.zip", nobody.accessToken, 403 },
        { "studio-pro.zip", proOwner.accessToken, 200 },
        { "studio-pro-ai.zip", proOwner.accessToken, 403 },
        { "studio-pro.zip", proAiOwner.accessToken, 200 },
        { "studio-pro-ai.zip", proAiOwner.accessToken, 200 },
        { "{edition}.zip", proAiOwner.accessToken, 404 },
        { "corvale-one-1.4.2.zip", proAiOwner.accessToken, 404 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.file) + " " + c.token.substring (0, 12));
        const auto reply = shop->get (juce::String ("/shop-sim/packages/") + c.file, c.token);
        EXPECT_EQ (reply.status, c.status);
        // A refusal has no package to compare, so the checks on content and digest are for the
        // accepted cases.
        if (c.status != 200)
            continue;

        // The expected bytes come from the site folder the server hands out from, so the check
        // holds whatever the demo build put into the package.
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (shopPackages.getChildFile (c.file).loadFileAsData (onDisk));
        EXPECT_TRUE (toMemory (reply.body) == onDisk);
        // The answer names the package's digest, which the catalog can't give for every edition.
        juce::MemoryBlock digest;
        // The header carries the 32 raw digest bytes in base64, not the hex text, so the hex is
        // turned back into bytes first. The colons around the value mark it as binary data in an
        // HTTP structured field.
        digest.loadFromHexString (Crypto::sha256Hex (onDisk.getData(), onDisk.getSize()));
        const auto reprDigest = reply.headers.find ("Repr-Digest");
        ASSERT_NE (reprDigest, reply.headers.end());
        EXPECT_EQ (reprDigest->second, "sha-256=:" + juce::Base64::toBase64 (digest.getData(), digest.getSize()).toStdString() + ":");
        // "studio-pro-ai.zip" gives "studio-pro-ai", which the text file inside the package must
        // repeat. This catches a server that sends one edition's package under another's name.
        // Plug-in packages have no such file and are passed over.
        if (const auto edition = juce::String (c.file).upToFirstOccurrenceOf (".", false, false); edition.startsWith ("studio-"))
        {
            EXPECT_EQ (zipEntryText (reply.body, "Elvarin Studio/edition.txt"), edition + "\n") << "each edition's package says which it is";
        }
    }

    // The plain file serving never hands out what lies in the shop's folder, however the path is spelled.
    for (const auto* path : { "//shop-sim/packages/sable-keys.zip", "/./shop-sim/packages/sable-keys.zip",
                              "/hops/0/shop-sim/packages/sable-keys.zip", "/shop-sim/../shop-sim/packages/sable-keys.zip" })
        EXPECT_NE (shop->get (path).status, 200) << path;
}

TEST_F (MakerServerShop, AnOwnerMayStillFetchTheVersionANewReleaseReplaced)
{
    // Publishing writes into the site, so this server gets a copy of its own.
    const TempFolder site;
    // The folder is declared before the server that runs on it, so the server is destroyed first
    // and the files are still there while it stops.
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().copyDirectoryTo (site.get()));
    MakerServerProcess ownServer (site.get());
    ASSERT_TRUE (ownServer.isRunning());
    ShopTestClient client (ownServer.baseUrl());
    // Signed up through this test's own client: newAccount would make the accounts on the
    // fixture's server, which this one knows nothing about.
    const auto owner = client.signUp (freshEmail(), {});
    const auto nobody = client.signUp (freshEmail(), {});
    ASSERT_TRUE (client.buy (owner, "sable-keys"));

    // The purchase comes before the release, so the owner bought the product while 2.2.0 was
    // current. The new package gets the version in its file name, and the old file keeps its plain
    // name.
    ASSERT_TRUE (ownServer.control ("publish", jsonObject ({ { "id", "sable-keys" }, { "version", "2.3.0" } })));
    EXPECT_EQ (client.get ("/shop-sim/packages/sable-keys-2.3.0.zip", owner.accessToken).status, 200);
    EXPECT_EQ (client.get ("/shop-sim/packages/sable-keys.zip", owner.accessToken).status, 200) << "2.2.0, now an earlier version";
    // Being replaced doesn't make the old package free: an account that doesn't own the product is
    // still refused.
    EXPECT_EQ (client.get ("/shop-sim/packages/sable-keys.zip", nobody.accessToken).status, 403);
}

TEST_F (MakerServerShop, FaultSwitchesReachEveryMethodOfTheShop)
{
    const auto account = newAccount();

    // A path ending in "*" covers what lies below it, so one switch reaches both sign-in and
    // refresh. The AI link further down is switched by its exact path.
    ASSERT_TRUE (server->control ("status", jsonObject ({ { "path", "/shop-sim/api/customer/identity/*" }, { "status", 503 } })));
    EXPECT_EQ (shop->signIn (account.email).status, 503);
    EXPECT_EQ (shop->refresh (account.refreshToken, account.accessToken).status, 503);
    EXPECT_EQ (shop->storefront().status, 200) << "only the switched paths fail";

    ASSERT_TRUE (server->control ("status", jsonObject ({ { "path", "/shop-sim/api/customer/orders/*" }, { "status", 500 } })));
    EXPECT_EQ (shop->startOrder (account.accessToken, "vey-chorus").status, 500);
    ASSERT_TRUE (server->control ("status", jsonObject ({ { "path", "/ai/v1/link" }, { "status", 502 } })));
    EXPECT_EQ (shop->linkAi (account.accessToken).status, 502);

    // A stalled PATCH holds only itself and goes on once the switch is cleared.
    ASSERT_TRUE (server->control ("stall", jsonObject ({ { "path", "/shop-sim/api/customer/orders/*" } })));
    // Runs on a thread of its own with its own client, because startOrder doesn't return until the
    // server answers. The address and token are copied into the lambda, so the thread shares
    // nothing with the fixture's client.
    auto stalled = std::async (std::launch::async, [base = server->baseUrl(), token = account.accessToken] {
        ShopTestClient client (base);
        return client.startOrder (token, "vey-chorus");
    });
    // The order must still be waiting after 800 milliseconds. Meanwhile the storefront has to
    // answer the same account, which shows that the stall doesn't block the whole server.
    EXPECT_EQ (stalled.wait_for (std::chrono::milliseconds (800)), std::future_status::timeout);
    EXPECT_EQ (shop->storefront (account.accessToken).status, 200);
    ASSERT_TRUE (server->control ("clear", jsonObject ({ { "path", "/shop-sim/api/customer/orders/*" } })));
    ASSERT_EQ (stalled.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    // The order goes through after all, so the clear must also have ended the 500 that was set on
    // this same path earlier.
    EXPECT_EQ (stalled.get().status / 100, 2);

    // The switches on identity and on the AI link were not cleared one by one; the reset has to
    // lift them both.
    ASSERT_TRUE (server->control ("reset"));
    EXPECT_EQ (shop->signIn (account.email).status, 200);
    EXPECT_EQ (shop->linkAi (account.accessToken).status, 200);
}
