/*
 * Tests the shop client's plain requests, its reading of replies, and how it picks and joins
 * addresses. The request tests start a small HTTP server on a loopback port, with fixed pages for
 * reading replies and an echo page that returns the method, headers and body it received as JSON,
 * so what was sent is checked through the reply itself. The address tests need no server, as they
 * only compare texts.
 */
#include "shop/ShopClient.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** A loopback shop that answers with fixed replies and echoes what it was sent. */
class FakeShop
{
public:
    FakeShop()
    {
        // The inner lambda copies its values because it runs on a server thread after this call
        // has returned. Copying the pointers is enough here, since they point to string literals,
        // which live as long as the program.
        auto reply = [this] (const char* path, int status, const char* body, const char* type) {
            server.Get (path, [=] (const httplib::Request&, httplib::Response& response) {
                response.status = status;
                response.set_content (body, type);
            });
        };
        reply ("/missing", 404, R"({"message": "No such order"})", "application/json");
        reply ("/broken", 500, R"({"error": {"message": "The order service is down"}})", "application/json");
        reply ("/plain-error", 500, R"({"error": "internal"})", "application/json");
        reply ("/numeric", 400, R"({"message": 42})", "application/json");
        reply ("/bare", 503, "Service Unavailable", "text/plain");
        reply ("/page", 200, "<html><body>Welcome</body></html>", "text/html");

        // Reports what arrived as JSON, so a test can read it from the reply.
        auto echo = [] (const httplib::Request& request, httplib::Response& response) {
            auto* report = new juce::DynamicObject();
            report->setProperty ("method", juce::String (request.method));
            report->setProperty ("target", juce::String (request.target));
            // Kept apart from the value, because get_header_value gives an empty text both for a
            // header that is absent and for one that is empty.
            report->setProperty ("hasContentType", request.has_header ("Content-Type"));
            report->setProperty ("contentType", juce::String (request.get_header_value ("Content-Type")));
            report->setProperty ("hasAuthorization", request.has_header ("Authorization"));
            report->setProperty ("authorization", juce::String (request.get_header_value ("Authorization")));
            // Counted from the raw body rather than the decoded text, so a stray terminating zero
            // would show.
            report->setProperty ("bodyBytes", (int) request.body.size());
            report->setProperty ("body", juce::String::fromUTF8 (request.body.data(), (int) request.body.size()));
            // The var takes a counted reference to the object made with new above and frees it
            // when it goes away.
            response.set_content (juce::JSON::toString (juce::var (report), true).toStdString(), "application/json");
        };
        server.Get ("/echo", echo);
        server.Post ("/echo", echo);
        server.Patch ("/echo", echo);

        // In seconds: limits how long the server holds an idle connection open for another
        // request.
        server.set_keep_alive_timeout (1);
        // The system picks a free port, so tests can run side by side. Binding happens before the
        // thread starts, so the port is known once the constructor returns.
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        // Waits for the listening loop, because a stop() that comes before the server runs has
        // nothing to stop, and the join in the destructor would then never return.
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~FakeShop()
    {
        // Stopping makes listen_after_bind() return, which lets the thread end. The join must
        // follow before the members go: destroying a thread that is still joinable ends the
        // program.
        server.stop();
        thread.join();
    }

    juce::String base() const { return "http://127.0.0.1:" + juce::String (port); }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

/** A loopback port that nothing listens on. */
int closedPort()
{
    juce::StreamingSocket socket;
    // Port 0 asks the system for any free port.
    socket.createListener (0, "127.0.0.1");
    // Must be read while the socket is open; a closed one has no port to tell.
    const auto port = socket.getBoundPort();
    socket.close();
    return port;
}

// Gives a std::string, which compares by content with the const char* of the case tables and
// prints readably on failure.
std::string text (const juce::var& value) { return value.toString().toStdString(); }
}

TEST (ShopResponse, ErrorTextPrefersTheServersOwnMessage)
{
    FakeShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const juce::String fallback = "The shop didn't answer";

    struct Case
    {
        const char* path;
        int status;
        const char* expected;
    };
    // A message at the top level or inside an error object is shown, and the number 42 is shown as
    // text. An error that is a bare word such as "internal", or a body that isn't JSON, isn't
    // shown, and the caller's fallback stands in.
    for (const auto& c : { Case { "/missing", 404, "No such order" },
                           Case { "/broken", 500, "The order service is down" },
                           Case { "/plain-error", 500, "The shop didn't answer" },
                           Case { "/numeric", 400, "42" },
                           Case { "/bare", 503, "The shop didn't answer" } })
    {
        const auto response = client.request ("GET", shop.base() + c.path, {}, {}, {});
        EXPECT_EQ (response.status, c.status) << c.path;
        EXPECT_FALSE (response.isSuccess()) << c.path;
        EXPECT_EQ (response.errorText (fallback).toStdString(), c.expected) << c.path;
    }
}

TEST (ShopResponse, NothingAnsweringGivesStatusZeroAndTheReachText)
{
    const auto base = "http://127.0.0.1:" + juce::String (closedPort());
    const Shop::Client client ({ base, base });
    const auto response = client.request ("POST", base + "/api/customer/storefront", "{}", {}, "token");
    EXPECT_EQ (response.status, 0);
    EXPECT_TRUE (response.text.isEmpty());
    EXPECT_TRUE (response.json.isVoid());
    // With status 0 the caller's fallback gives way to the text about reaching the shop, since no
    // answer came that the fallback could describe.
    EXPECT_EQ (response.errorText ("fallback").toStdString(), Shop::unreachableText);

    // A message in a reply still wins over the reach text, whatever the status.
    Shop::Response withMessage { 0, {}, juce::JSON::parse (R"({"message": "Maintenance until noon"})") };
    EXPECT_EQ (withMessage.errorText ("fallback"), "Maintenance until noon");
}

TEST (ShopClient, HtmlReplyIsASuccessWithoutJson)
{
    FakeShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto response = client.request ("GET", shop.base() + "/page", {}, {}, {});
    EXPECT_TRUE (response.isSuccess());
    EXPECT_EQ (response.text, "<html><body>Welcome</body></html>");
    // Status 200 decides success; a body that doesn't parse leaves json void and is still there as
    // text.
    EXPECT_TRUE (response.json.isVoid());
}

TEST (ShopClient, GetSendsNeitherBodyNorContentType)
{
    FakeShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    // Passes a body and a content type on purpose: both must be dropped for a GET, and the empty
    // token must leave out the Authorization header altogether.
    const auto sent = client.request ("GET", shop.base() + "/echo", R"({"ignored": true})", "text/plain", {}).json;
    EXPECT_EQ (text (sent["method"]), "GET");
    EXPECT_FALSE ((bool) sent["hasContentType"]);
    EXPECT_EQ ((int) sent["bodyBytes"], 0);
    EXPECT_FALSE ((bool) sent["hasAuthorization"]);
}

TEST (ShopClient, OtherMethodsSendTheBodyAsUtf8WithItsContentType)
{
    FakeShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto body = juce::String::fromUTF8 ("{\"name\":\"Zo\xc3\xab\"}");

    struct Case
    {
        const char* method;
        const char* contentType;
        const char* expectedType;
    };
    // An empty content type means JSON; one that is given goes out unchanged.
    for (const auto& c : { Case { "POST", "", "application/json" },
                           Case { "POST", "text/plain", "text/plain" },
                           Case { "PATCH", "", "application/json" } })
    {
        const auto sent = client.request (c.method, shop.base() + "/echo", body, c.contentType, {}).json;
        EXPECT_EQ (text (sent["method"]), c.method);
        EXPECT_EQ (text (sent["contentType"]), c.expectedType) << c.method << " " << c.contentType;
        EXPECT_EQ (sent["body"].toString(), body);
        // The body is 14 letters but 15 bytes, as the ë takes two. Sending the letter count would
        // cut off the closing brace, and sending the terminating zero would make 16.
        EXPECT_EQ ((int) sent["bodyBytes"], (int) body.getNumBytesAsUTF8()) << "no terminating zero, multi-byte letters";
    }
}

TEST (ShopClient, SendsTheBearerTokenAndTheQueryAsBuilt)
{
    FakeShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    // The escapes must arrive as they are. Were "%2B" decoded on the way, the shop would get a
    // "+", which many servers read as a space in a query.
    const auto target = "/echo?email=a%40b.example&token=x%2By";
    const auto sent = client.request ("POST", shop.base() + target, "secret", "text/plain", "abc.def").json;
    EXPECT_EQ (text (sent["authorization"]), "Bearer abc.def");
    EXPECT_EQ (text (sent["target"]), target);
}

TEST (ShopAddresses, ChoosesOptionThenCatalogThenDefaultWithoutTrailingSlashes)
{
    struct Case
    {
        const char* option;
        const char* catalog;
        const char* expected;
    };
    for (const auto& c : { Case { "http://127.0.0.1:9/shop//", "https://catalog.example/shop", "http://127.0.0.1:9/shop" },
                           Case { "", "https://catalog.example/shop/", "https://catalog.example/shop" },
                           Case { "", "", "https://default.example/shop-sim" },
                           Case { "///", "", "" } })
    {
        // The first three arguments are option, catalog and default for the shop, the last three
        // the same for the AI service. Both get equal values here, so both results must agree.
        const auto chosen = Shop::Addresses::choose (c.option, c.catalog, "https://default.example/shop-sim/",
                                                     c.option, c.catalog, "https://default.example/shop-sim/");
        EXPECT_EQ (chosen.shop.toStdString(), c.expected) << "option '" << c.option << "', catalog '" << c.catalog << "'";
        EXPECT_EQ (chosen.ai, chosen.shop);
    }

    // The two addresses are chosen independently: the shop has no option and takes the catalog's,
    // while the AI service takes its option although a catalog address is there.
    const auto mixed = Shop::Addresses::choose ("", "https://c.example/shop", "https://d.example/shop-sim",
                                                "http://127.0.0.1:7/ai/", "https://c.example/ai", "https://d.example/ai");
    EXPECT_EQ (mixed.shop, "https://c.example/shop");
    EXPECT_EQ (mixed.ai, "http://127.0.0.1:7/ai");
}

TEST (ShopClient, KeepsItsAddressesTrimmedAndTellsWhetherTheyChanged)
{
    const Shop::Client client ({ "http://127.0.0.1:9/shop/", "http://127.0.0.1:9/ai//" });
    EXPECT_EQ (client.getShopBase(), "http://127.0.0.1:9/shop");
    EXPECT_EQ (client.getAiBase(), "http://127.0.0.1:9/ai");

    // Starts from different spellings, three slashes for the shop and none for the AI service, and
    // still counts as the same addresses, so a client need not be replaced for a slash.
    const auto sameAgain = Shop::Addresses::choose ("http://127.0.0.1:9/shop///", {}, {}, {}, "http://127.0.0.1:9/ai", {});
    EXPECT_TRUE (client.uses (sameAgain));
    // One differing address is enough to count as changed, here the AI one.
    EXPECT_FALSE (client.uses ({ "http://127.0.0.1:9/shop", "http://127.0.0.1:9/other" }));
}

TEST (ShopClient, ResolvesShopReferences)
{
    const Shop::Client client ({ "http://127.0.0.1:9/shop", {} });
    struct Case
    {
        const char* reference;
        const char* expected;
    };
    // What follows the first "shop:" is appended to the shop's address, so the second "shop:" in
    // "x-shop:/a?b=shop:c" stays in the query. A reference without "shop:" gives the bare shop
    // address, and an address on another host is not followed.
    for (const auto& c : { Case { "shop:/api/customer/packages/elvarin-studio/pro", "http://127.0.0.1:9/shop/api/customer/packages/elvarin-studio/pro" },
                           Case { "shop:", "http://127.0.0.1:9/shop" },
                           Case { "x-shop:/a?b=shop:c", "http://127.0.0.1:9/shop/a?b=shop:c" },
                           Case { "https://elsewhere.example/file.zip", "http://127.0.0.1:9/shop" },
                           Case { "", "http://127.0.0.1:9/shop" } })
        EXPECT_EQ (client.resolve (c.reference).toStdString(), c.expected) << c.reference;
}
