/*
 * Feeds the shop client replies that are broken, oversized, cut short or of the wrong shape, and
 * fixes what each call makes of them. callEverything runs the calls against one scripted server
 * and gathers their results in an Outcome, so a single bad reply is judged across them all. Two
 * cases must stay apart: a complete success that can't be read gives empty results or the call's
 * own text, while a reply that didn't arrive whole counts as no connection and keeps the sign-in.
 * The last test skips the network and hands raw bytes to the reply readers.
 */
#include "shop/Replies.h"
#include "shop/ShopClient.h"
#include "RecordingShop.h"

#include <gtest/gtest.h>

namespace
{
const char* const unreachable = "Couldn't reach the VORN AUDIO shop. Check the internet connection";

/** What every call gave for one reply, run against a shop that answers everything with it. */
struct Outcome
{
    juce::String signIn, signUp, refresh, order, checkoutUrl, status, link, token;
    // The session after the renewal is a result in itself, because a bad reply can sign it out.
    Shop::Session refreshed;
    Shop::Storefront storefront;
    Shop::Credits credits;
    juce::uint32 elapsedMs = 0;
};

Outcome callEverything (RecordingShop& shop)
{
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto started = juce::Time::getMillisecondCounter();
    Outcome outcome;

    Shop::Session session;
    outcome.signIn = client.signIn ("ada@example.com", "pw", session);
    outcome.signUp = client.signUp ("Ada", "ada@example.com", "pw", "", session);

    // No time left, so ensureFresh has to send its request and meet the bad reply.
    outcome.refreshed = signedInSession (0);
    outcome.refresh = client.ensureFresh (outcome.refreshed);

    // A second session with 600 s left, so the calls below send their own requests at once; a
    // stale one would be renewed first and the bad reply would hit that renewal instead.
    auto fresh = signedInSession (600);
    outcome.storefront = client.storefront (fresh);
    juce::String orderId;
    outcome.order = client.startOrder (fresh, "elvarin-pro", orderId, outcome.checkoutUrl);
    outcome.status = client.orderStatus (fresh, "3f2c9a4e-8b1d-4c6e-9f00-1a2b3c4d5e6f");
    outcome.link = client.linkAi (fresh, outcome.token, outcome.credits);

    outcome.elapsedMs = juce::Time::getMillisecondCounter() - started;
    return outcome;
}

TEST (ShopMalformedReplies, ASuccessThatIsNoJsonGivesEmptyResultsOrTheCallsOwnText)
{
    // 3 << 20 is 3,145,728 opening brackets. A parser that calls itself for each level without a
    // limit would run out of stack here.
    std::string deep (3 << 20, '[');
    std::string wide = "{";
    // Adds members until the text reaches 2 MiB, which takes more than a hundred thousand of them.
    for (int i = 0; wide.size() < (2u << 20); ++i)
        wide += "\"member" + std::to_string (i) + "\": 0, ";
    // A last member without a comma keeps the object valid JSON, so it can only be turned down for
    // its size.
    wide += "\"end\": 0}";

    struct Case
    {
        const char* what;
        std::string body;
        const char* contentType;
    };
    // The truncated and array rows contain the right names with usable values. None of them may be
    // picked up from a text that doesn't parse, or from inside an outer array.
    const Case cases[] = {
        { "an HTML page", "<!doctype html><html><body>Sign in to the Wi-Fi</body></html>", "text/html" },
        { "truncated JSON", R"({"id": "c-1", "accessToken": "a.b.c", "refreshToken": "r-1", "checkoutUrl": "https://x)", "application/json" },
        { "a JSON array", R"([{"refreshToken": "r-1", "checkoutUrl": "https://x", "status": "Completed", "token": "t"}])", "application/json" },
        { "plain text", "OK", "text/plain" },
        { "nesting millions deep", deep, "application/json" },
        { "an object with too many members", wide, "application/json" },
    };

    for (const auto& c : cases)
    {
        RecordingShop shop;
        shop.answerEverything (200, c.body, c.contentType);
        const auto outcome = callEverything (shop);

        EXPECT_EQ (outcome.signIn, "That email and password didn't sign in") << c.what;
        EXPECT_EQ (outcome.signUp, "The account couldn't be made") << c.what;
        EXPECT_EQ (outcome.refresh, "") << c.what;
        EXPECT_FALSE (outcome.refreshed.isSignedIn()) << c.what << ": a refresh that names no refresh token signs out";
        // An unreadable success is taken as an empty storefront, not an error, and the link below
        // likewise counts as known. The order differs because it is useless without a checkout
        // address.
        EXPECT_TRUE (outcome.storefront.ok) << c.what;
        EXPECT_TRUE (outcome.storefront.products.empty()) << c.what;
        EXPECT_EQ (outcome.order, "The shop didn't give a checkout") << c.what;
        EXPECT_EQ (outcome.status, "") << c.what;
        EXPECT_EQ (outcome.link, "") << c.what;
        EXPECT_TRUE (outcome.credits.known) << c.what;
        EXPECT_EQ (outcome.token, "") << c.what;
        EXPECT_LT (outcome.elapsedMs, 20000u) << c.what;
    }
}

TEST (ShopMalformedReplies, MembersOfTheWrongTypeReadAsNothing)
{
    RecordingShop shop;
    // The refresh token is the one member of the right type, so the sign-in goes through and the
    // others can be looked at one by one.
    shop.answerEverything (200, R"({
        "id": 42, "name": ["Ada"], "email": {"at": "example.com"}, "accessToken": false, "refreshToken": "r-1",
        "simulated": "yes", "openToAll": {}, "tester": [true],
        "products": {"id": "elvarin-pro"},
        "checkoutUrl": ["https://x"], "status": {"value": "Completed"},
        "token": {"t": 1}, "balance": "lots", "plan": 7, "renews": "soon"
    })");
    auto outcome = callEverything (shop);

    EXPECT_EQ (outcome.signIn, "");
    EXPECT_EQ (outcome.refreshed.id, "42") << "a number where text belongs keeps its text";
    EXPECT_EQ (outcome.refreshed.name, "");
    EXPECT_EQ (outcome.refreshed.email, "");
    // Plain values are turned into text, so false becomes "false" and 42 becomes "42"; arrays and
    // objects give an empty text.
    EXPECT_EQ (outcome.refreshed.accessToken, "false");

    EXPECT_TRUE (outcome.storefront.ok);
    // A flag needs a real true: the text "yes", an object and an array all read as false.
    EXPECT_FALSE (outcome.storefront.simulated || outcome.storefront.openToAll || outcome.storefront.tester);
    EXPECT_TRUE (outcome.storefront.products.empty());
    EXPECT_EQ (outcome.order, "The shop didn't give a checkout");
    EXPECT_EQ (outcome.status, "");
    EXPECT_EQ (outcome.token, "");
    EXPECT_EQ (outcome.credits.balance, 0.0);
    EXPECT_EQ (outcome.credits.plan, "7");
    EXPECT_EQ (outcome.credits.renews, 0);

    // Products that are no objects, or have no id, are left out; the rest still count.
    shop.answerEverything (200, R"({"products": [7, "elvarin-pro", null, [], {"name": "No id"},
        {"id": "ok", "name": "Fine", "defaultVariation": [], "owned": "yes"},
        {"id": "priced", "defaultVariation": {"price": {"USD": "9.99"}}}]})");
    outcome = callEverything (shop);
    // Five of the seven entries are dropped: a number, a text, a null, an array and an object
    // without an id. The check stops the test here, before the lookups by id below.
    ASSERT_EQ (outcome.storefront.products.size(), 2u);
    EXPECT_EQ (outcome.storefront.products.at ("ok").name, "Fine");
    EXPECT_EQ (outcome.storefront.products.at ("ok").price, 0.0);
    EXPECT_FALSE (outcome.storefront.products.at ("ok").owned);
    EXPECT_EQ (outcome.storefront.products.at ("priced").price, 0.0) << "a price must be a number";
}

TEST (ShopMalformedReplies, ATokenWithALineBreakIsNeverSent)
{
    RecordingShop shop;
    shop.answer ("POST", "/api/customer/identity/sign-in", 200,
                 identityReply ("a.b.c\r\nX-Injected: yes", "refresh-1"));
    shop.answer ("GET", "/api/customer/storefront", 200, R"({"products": []})");
    const Shop::Client client ({ shop.base(), shop.base() });

    Shop::Session session;
    ASSERT_EQ (client.signIn ("ada@example.com", "pw", session), "");
    // Ten minutes ahead, so the token is taken as fresh. Otherwise a renewal would come first and
    // the storefront call would not get as far as using this token.
    session.expiresAt = juce::Time::currentTimeMillis() + 600'000;
    shop.forgetRequests();

    const auto front = client.storefront (session);
    EXPECT_FALSE (front.ok);
    EXPECT_EQ (front.error, unreachable);
    // The line break would end the Authorization header and start a second one, so the request is
    // given up before anything is sent, and the call reports it like a lost connection.
    EXPECT_TRUE (shop.requests().empty());
    EXPECT_EQ (client.authorization (session), "") << "nor is it handed to the install worker's request";
}

TEST (ShopMalformedReplies, AHugeReplyCountsAsNoReply)
{
    RecordingShop shop;
    // JSON allows blanks in front, so the text is valid and only its length, past the limit, can
    // turn it down.
    shop.answerEverything (200, std::string (Shop::Client::maxReplyBytes + 1, ' ') + R"({"message": "Never read"})");
    const auto outcome = callEverything (shop);

    for (const auto& text : { outcome.signIn, outcome.signUp, outcome.refresh, outcome.order, outcome.link, outcome.storefront.error })
        EXPECT_EQ (text, unreachable);
    EXPECT_FALSE (outcome.storefront.ok);
    EXPECT_TRUE (outcome.refreshed.isSignedIn()) << "no reply is no reason to sign out";
    // orderStatus returns the status itself, so it has no error text to give and stays empty; that
    // is why it is missing from the loop above.
    EXPECT_EQ (outcome.status, "");
    EXPECT_FALSE (outcome.credits.known);
}

TEST (ShopMalformedReplies, AReplyCutShortCountsAsNoReply)
{
    // Announces 1000 bytes, sends the start of a message, then closes the connection.
    httplib::Server cutting;
    const auto sendHalf = [] (const httplib::Request&, httplib::Response& response) {
        response.set_content_provider (1000, "application/json", [] (size_t offset, size_t, httplib::DataSink& sink) {
            // The first call has offset 0 and writes 17 bytes. The next has offset 17 and returns
            // false, which breaks off the reply with 983 of the 1000 bytes still owed.
            if (offset > 0)
                return false;
            const std::string start = R"({"message": "half)";
            sink.write (start.data(), start.size());
            return true;
        });
    };
    cutting.Get (".*", sendHalf);
    cutting.Post (".*", sendHalf);
    // Binding before the thread starts makes the port number known here. The wait that follows
    // makes sure the server is running before it is used, and before stop is called on it.
    const auto port = cutting.bind_to_any_port ("127.0.0.1");
    std::thread thread ([&cutting] { cutting.listen_after_bind(); });
    while (! cutting.is_running())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    const auto base = "http://127.0.0.1:" + juce::String (port);
    const Shop::Client client ({ base, base });
    const auto response = client.request ("GET", base + "/api/customer/storefront", {}, {}, {});
    // Status 0 stands for no reply: the 200 that did arrive and the half text are both dropped.
    EXPECT_EQ (response.status, 0);
    EXPECT_TRUE (response.text.isEmpty());

    auto session = signedInSession (0);
    EXPECT_EQ (client.ensureFresh (session), unreachable);
    EXPECT_TRUE (session.isSignedIn());

    // Stopping ends the listening loop so that join can return; a thread still joinable when it is
    // destroyed would end the whole program.
    cutting.stop();
    thread.join();
}
}

TEST (ShopMalformedReplies, BytesThatAreNotUtf8AndNumbersBeyondRangeAreReadSafely)
{
    // A lead byte before the closing quote: the framework's UTF-8 check let it through.
    const std::string body = "{\"message\": \"Closed \xd0\"}";
    const auto response = Shop::Replies::received (503, juce::MemoryBlock (body.data(), body.size()));
    EXPECT_EQ (response.errorText ("fallback"), juce::String::fromUTF8 ("Closed \xef\xbf\xbd"));

    // A number beyond any double: the reply is not read at all.
    const std::string link = R"({"token": "t", "balance": 1e9999999999})";
    juce::String token;
    Shop::Credits credits;
    // One number out of range loses the whole reply, so the valid token "t" is gone too; as with
    // other unreadable successes, the credits still count as known.
    EXPECT_EQ (Shop::Replies::readAiLink (Shop::Replies::received (200, juce::MemoryBlock (link.data(), link.size())), token, credits), "");
    EXPECT_TRUE (credits.known);
    EXPECT_EQ (token, "");
    EXPECT_EQ (credits.balance, 0.0);
}
