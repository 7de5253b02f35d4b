#include "shop/ShopClient.h"

#include "shop/Replies.h"
#include "platform/HttpClient.h"
#include "platform/SystemInfo.h"

#include <cstring>

namespace Shop
{
namespace
{
    const juce::String signInPath { "/api/customer/identity/sign-in?email=" };
    const juce::String signUpPath { "/api/customer/identity/sign-up" };
    const juce::String refreshPath { "/api/customer/identity/refresh?token=" };
    const juce::String storefrontPath { "/api/customer/storefront" };
    const juce::String ordersPath { "/api/customer/orders/" };
    const juce::String aiLinkPath { "/v1/link" };

    const juce::String signInFirstText { "Sign in first" };

    // Renewed in its last minute, so a token never runs out during the call it was renewed for.
    constexpr juce::int64 renewalMarginMs = 60 * 1000;

    juce::int64 nowMs() { return juce::Time::currentTimeMillis(); }

    /** Escapes a query value byte by byte exactly as URL::addEscapeChars does in parameter
        mode (letters, digits and "_-.~()" stay, every other UTF-8 byte becomes %XX), but in
        one pass: the framework's version inserts into an array and slows down with the
        square of a long token's length. */
    juce::String escapeQueryValue (const juce::String& value)
    {
        static constexpr const char* hexDigits = "0123456789ABCDEF";
        juce::MemoryOutputStream escaped;

        for (auto* c = value.toRawUTF8(); *c != 0; ++c)
        {
            const auto byte = (unsigned char) *c;
            if (juce::CharacterFunctions::isLetterOrDigit (*c) || std::strchr ("_-.~()", *c) != nullptr)
            {
                escaped.writeByte (*c);
            }
            else
            {
                escaped.writeByte ('%');
                escaped.writeByte (hexDigits[byte >> 4]);
                escaped.writeByte (hexDigits[byte & 15]);
            }
        }
        return escaped.toUTF8();
    }

    /** Order ids are the Hub's own UUIDs; anything else (an edited purchase file) must not
        steer the request elsewhere on the shop. */
    bool isOrderId (const juce::String& orderId)
    {
        return orderId.isNotEmpty() && orderId.length() <= 64
            && orderId.containsOnly ("0123456789abcdefABCDEF-");
    }

    juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
    {
        auto* result = new juce::DynamicObject();
        for (const auto& [memberName, value] : members)
            result->setProperty (memberName, value);
        return juce::var (result);
    }
}

Client::Client (const Addresses& chosen)
    : addresses { Addresses::withoutTrailingSlashes (chosen.shop), Addresses::withoutTrailingSlashes (chosen.ai) }
{
}

Response Client::request (const juce::String& method, const juce::String& url, const juce::String& body,
                          const juce::String& contentType, const juce::String& bearerToken) const
{
    // A token or type with a line break would add headers of the server's choosing (tokens
    // come from replies); no real one has any, so such a request is not sent at all.
    if (bearerToken.containsAnyOf ("\r\n") || contentType.containsAnyOf ("\r\n"))
        return {};

    Http::Request outgoing;
    outgoing.method = method;
    outgoing.url = url;
    outgoing.connectTimeoutMs = connectTimeoutMs;
    outgoing.noProgressTimeoutMs = stalledTimeoutMs;
    outgoing.maxRedirects = maxRedirects;

    if (method != "GET")
    {
        outgoing.body.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
        outgoing.headers.add ("Content-Type: " + (contentType.isNotEmpty() ? contentType : juce::String ("application/json")));
    }

    if (bearerToken.isNotEmpty())
        outgoing.headers.add ("Authorization: Bearer " + bearerToken);
    outgoing.maxBodyBytes = maxReplyBytes;

    const auto reply = Http::send (outgoing);

    // Half a reply is no reply: a stalled or cut-off body must not pass for a short one.
    if (reply.completed() && reply.status != 0)
        return Replies::received (reply.status, reply.body);
    return {};
}

juce::String Client::resolve (const juce::String& reference) const
{
    const auto marker = reference.indexOf ("shop:");
    if (marker < 0)
        return addresses.shop;
    return addresses.shop + reference.substring (marker + 5);
}

juce::String Client::signIn (const juce::String& email, const juce::String& password, Session& session) const
{
    const auto response = request ("POST", addresses.shop + signInPath + escapeQueryValue (email.trim()), password, "text/plain", {});
    return Replies::readIdentity (response, session, nowMs(), "That email and password didn't sign in");
}

juce::String Client::signUp (const juce::String& name, const juce::String& email, const juce::String& password,
                             const juce::String& testerCode, Session& session) const
{
    auto body = object ({ { "name", name.trim() }, { "email", email.trim() }, { "password", password } });
    if (testerCode.trim().isNotEmpty())
        body.getDynamicObject()->setProperty ("testerCode", testerCode.trim());

    const auto response = request ("POST", addresses.shop + signUpPath, juce::JSON::toString (body, true), "application/json", {});
    return Replies::readIdentity (response, session, nowMs(), "The account couldn't be made");
}

juce::String Client::ensureFresh (Session& session) const
{
    if (! session.isSignedIn())
        return signInFirstText;

    // Compared this way round so no expiry, however far off, can overflow.
    if (session.accessToken.isNotEmpty() && nowMs() + renewalMarginMs < session.expiresAt)
        return {};

    const auto response = request ("POST", addresses.shop + refreshPath + escapeQueryValue (session.refreshToken),
                                   session.accessToken, "text/plain", {});
    return Replies::readRefresh (response, session, nowMs());
}

juce::String Client::authorization (Session& session) const
{
    // The line goes into another request's headers as it is: a line break must not.
    if (ensureFresh (session).isNotEmpty() || session.accessToken.isEmpty() || session.accessToken.containsAnyOf ("\r\n"))
        return {};
    return "Authorization: Bearer " + session.accessToken;
}

PackageFacts Client::packageFacts (const juce::String& url, const juce::String& authorization,
                                   const std::function<bool()>& shouldStop)
{
    if (authorization.containsAnyOf ("\r\n"))
        return {};

    Http::Request outgoing;
    outgoing.method = "HEAD";
    outgoing.url = url;
    outgoing.headers.add (authorization);
    outgoing.connectTimeoutMs = connectTimeoutMs;
    outgoing.noProgressTimeoutMs = stalledTimeoutMs;
    outgoing.maxRedirects = maxRedirects;
    outgoing.shouldAbort = shouldStop;

    const auto reply = Http::send (outgoing);
    if (! reply.completed() || reply.status < 200 || reply.status > 299)
        return {};
    return readPackageFacts (reply.headers, reply.expectedLength);
}

Storefront Client::storefront (Session& session) const
{
    // A failed renewal is not reported here: the caller sees an emptied session, and a guest
    // still gets prices.
    juce::String bearer;
    if (session.isSignedIn() && ensureFresh (session).isEmpty())
        bearer = session.accessToken;

    auto result = Replies::readStorefront (request ("GET", addresses.shop + storefrontPath, {}, {}, bearer));
    if (result.ok)
        session.tester = result.tester;
    return result;
}

juce::String Client::startOrder (Session& session, const juce::String& productId, juce::String& orderId,
                                 juce::String& checkoutUrl) const
{
    if (const auto failure = ensureFresh (session); failure.isNotEmpty())
        return failure;

    orderId = juce::Uuid().toDashedString().toLowerCase();

    const auto item = object ({ { "type", "Product" }, { "productId", productId }, { "variationId", "standard" }, { "quantity", 1 } });
    const auto body = object ({ { "currency", "USD" }, { "items", juce::Array<juce::var> { item } } });

    const auto response = request ("PATCH", addresses.shop + ordersPath + orderId + "?checkout=true",
                                   juce::JSON::toString (body, true), "application/json", session.accessToken);
    return Replies::readOrder (response, checkoutUrl);
}

juce::String Client::orderStatus (Session& session, const juce::String& orderId) const
{
    if (! isOrderId (orderId) || ensureFresh (session).isNotEmpty())
        return {};

    return Replies::readOrderStatus (request ("GET", addresses.shop + ordersPath + orderId, {}, {}, session.accessToken));
}

juce::String Client::linkAi (Session& session, juce::String& token, Credits& credits) const
{
    if (const auto failure = ensureFresh (session); failure.isNotEmpty())
        return failure;

    // The access token travels in the body, so the AI service needs no Authorization header.
    const auto body = object ({ { "accessToken", session.accessToken },
                                { "device", SystemInfo::deviceIdentifier() },
                                { "deviceName", SystemInfo::hostName() } });

    const auto response = request ("POST", addresses.ai + aiLinkPath, juce::JSON::toString (body, true), "application/json", {});
    return Replies::readAiLink (response, token, credits);
}
}
