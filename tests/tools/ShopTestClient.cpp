/*
 * Drives a shop server over HTTP through one httplib client and turns the results into ShopReply
 * values. The identity calls post through send() and read the reply into an Account, whose access
 * token the order calls then pass as bearer. A purchase creates an order, scrapes the button's
 * form out of the checkout page, posts it and reads the order back. A request that gets no answer
 * shows up as status 0 with empty texts.
 */
#include "tools/ShopTestClient.h"

#include "support/JsonObject.h"

#include <httplib.h>

#include <regex>

namespace
{
ShopReply toReply (const httplib::Result& result)
{
    ShopReply reply;
    if (! result)
        return reply;
    reply.status = result->status;
    reply.body = result->body;
    // A body that isn't JSON parses to a void var, for which ShopReply::text() gives an empty
    // string.
    reply.json = juce::JSON::parse (juce::String::fromUTF8 (result->body.data(), (int) result->body.size()));
    // Repeated headers are all kept. httplib compares header names without case but the target map
    // doesn't, so look them up as the server spells them.
    for (const auto& [name, value] : result->headers)
        reply.headers.emplace (name, value);
    return reply;
}

httplib::Headers bearerHeader (const juce::String& bearer)
{
    httplib::Headers headers;
    if (bearer.isNotEmpty())
        headers.emplace ("Authorization", "Bearer " + bearer.toStdString());
    return headers;
}

juce::String unescapeHtml (const juce::String& text)
{
    // "&amp;" has to come last: "&amp;lt;" then ends as the literal "&lt;", where an earlier pass
    // would turn it into "<".
    return text.replace ("&quot;", "\"").replace ("&#39;", "'").replace ("&lt;", "<").replace ("&gt;", ">").replace ("&amp;", "&");
}
}

ShopTestClient::ShopTestClient (const juce::String& base)
    : baseUrl (base),
      client (std::make_unique<httplib::Client> (base.toStdString()))
{
    client->set_read_timeout (20, 0);
}

ShopTestClient::~ShopTestClient() = default;

ShopReply ShopTestClient::get (const juce::String& path, const juce::String& bearer, int timeoutSeconds)
{
    // The timeout belongs to the shared client, so it is put back to the constructor's 20 seconds
    // for send() and submit(), which set none.
    client->set_read_timeout (timeoutSeconds, 0);
    auto reply = toReply (client->Get (path.toStdString(), bearerHeader (bearer)));
    client->set_read_timeout (20, 0);
    return reply;
}

ShopReply ShopTestClient::send (const juce::String& method, const juce::String& path, const juce::String& body,
                                const juce::String& contentType, const juce::String& bearer)
{
    const auto headers = bearerHeader (bearer);
    const auto bytes = body.toStdString();
    // A method other than "PATCH" goes out as a POST.
    if (method == "PATCH")
        return toReply (client->Patch (path.toStdString(), headers, bytes, contentType.toStdString()));
    return toReply (client->Post (path.toStdString(), headers, bytes, contentType.toStdString()));
}

ShopTestClient::Account ShopTestClient::signUp (const juce::String& email, const juce::String& testerCode)
{
    auto body = jsonObject ({ { "name", "Test Buyer" }, { "email", email }, { "password", password } });
    // Without a tester code the member is left out altogether, not sent empty.
    if (testerCode.isNotEmpty())
        body.getDynamicObject()->setProperty ("testerCode", testerCode);
    return identity (send ("POST", "/shop-sim/api/customer/identity/sign-up", juce::JSON::toString (body, true)));
}

ShopTestClient::Account ShopTestClient::signIn (const juce::String& email, const juce::String& passwordText)
{
    // The email travels in the query, escaped so that "&" or "+" can't alter it; the body is the
    // bare password, not JSON.
    return identity (send ("POST", "/shop-sim/api/customer/identity/sign-in?email=" + juce::URL::addEscapeChars (email, true),
                           passwordText, "text/plain"));
}

ShopTestClient::Account ShopTestClient::refresh (const juce::String& refreshToken, const juce::String& oldAccessToken)
{
    return identity (send ("POST", "/shop-sim/api/customer/identity/refresh?token=" + juce::URL::addEscapeChars (refreshToken, true),
                           oldAccessToken, "text/plain"));
}

ShopTestClient::Account ShopTestClient::identity (const ShopReply& reply) const
{
    // The values follow the declaration order of Account. Its texts share one type, so reordering
    // them there would swap values without a compile error.
    return { reply.text ("id"), reply.text ("name"), reply.text ("email"), reply.text ("accessToken"), reply.text ("refreshToken"),
             reply.status };
}

ShopReply ShopTestClient::startOrder (const juce::String& accessToken, const juce::String& productId, const juce::String& orderId)
{
    const auto item = jsonObject ({ { "type", "Product" }, { "productId", productId }, { "variationId", "standard" }, { "quantity", 1 } });
    const auto body = jsonObject ({ { "currency", "USD" }, { "items", juce::Array<juce::var> { item } } });
    // The caller's id is part of the path, so calling again with the same id addresses the same
    // order.
    return send ("PATCH", "/shop-sim/api/customer/orders/" + orderId + "?checkout=true", juce::JSON::toString (body, true),
                 "application/json", accessToken);
}

ShopTestClient::CheckoutForm ShopTestClient::readCheckoutForm (const juce::String& checkoutUrl, const juce::String& button)
{
    // The slash keeps a base with port 808 from matching a URL with port 8080. It also means the
    // base URL must be given without a trailing slash.
    if (! checkoutUrl.startsWith (baseUrl + "/"))
        return {};
    const auto page = get (checkoutUrl.substring (baseUrl.length()));

    // Each button sits in a form of its own with the fields it posts.
    static const std::regex formPattern (R"re(<form method="post" action="([^"]*)">(.*?)</form>)re");
    // Both patterns expect this exact attribute order and spacing, and "." matches no line break,
    // so a form must stand on one line.
    static const std::regex fieldPattern (R"re(<input type="hidden" name="([^"]*)" value="([^"]*)">)re");
    for (std::sregex_iterator form (page.body.begin(), page.body.end(), formPattern), end; form != end; ++form)
    {
        const auto contents = (*form)[2].str();
        // The whole label must match: "Pay" doesn't find a button reading "Pay now".
        if (contents.find (">" + button.toStdString() + "</button>") == std::string::npos)
            continue;

        CheckoutForm result { unescapeHtml ((*form)[1].str()), {} };
        for (std::sregex_iterator field (contents.begin(), contents.end(), fieldPattern); field != end; ++field)
            result.fields.emplace (unescapeHtml ((*field)[1].str()).toStdString(), unescapeHtml ((*field)[2].str()).toStdString());
        return result;
    }
    return {};
}

ShopReply ShopTestClient::submit (const CheckoutForm& form)
{
    // With no form found nothing is sent, and the caller sees status 0.
    if (form.action.isEmpty())
        return {};
    httplib::Params fields (form.fields.begin(), form.fields.end());
    return toReply (client->Post (form.action.toStdString(), fields));
}

bool ShopTestClient::buy (const Account& account, const juce::String& productId)
{
    const auto order = startOrder (account.accessToken, productId);
    // The steps stop at the first failure. A 200 from the result page isn't enough; the order
    // itself must read "Completed".
    return order.status / 100 == 2 && pressAtCheckout (order.text ("checkoutUrl"), "Pay").status == 200
        && get ("/shop-sim/api/customer/orders/" + order.text ("id"), account.accessToken).text ("status") == "Completed";
}

ShopReply ShopTestClient::linkAi (const juce::String& accessToken)
{
    const auto body = jsonObject ({ { "accessToken", accessToken }, { "device", "test-device" }, { "deviceName", "test-host" } });
    return send ("POST", "/ai/v1/link", juce::JSON::toString (body, true));
}

// Gives the whole product object of the first matching id, or a void var when the list is absent
// or lacks it.
juce::var ShopTestClient::storefrontProduct (const ShopReply& storefront, const juce::String& productId)
{
    if (const auto* products = storefront.json.getProperty ("products", {}).getArray())
        for (const auto& product : *products)
            if (product.getProperty ("id", {}).toString() == productId)
                return product;
    return {};
}
