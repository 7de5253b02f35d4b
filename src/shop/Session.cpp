/*
 * Fills a session from an identity reply and works out how long its access token may be used.
 * setFromReply stores the texts first, then passes the new access token through readTokenClaims
 * and expiryFromClaims, so the token must be set before the expiry.
 */
#include "shop/Session.h"

#include "platform/OutsideJson.h"
#include "shop/JsonValues.h"

#include <limits>

namespace Shop
{
namespace
{
    /** The "exp" claim in milliseconds; a claim that is no number, or too large for a time
        in milliseconds, counts as missing. */
    juce::int64 expiryFromClaims (const juce::var& claims, juce::int64 nowMs)
    {
        const auto& expiry = claims.getProperty ("exp", {});
        const auto seconds = JsonValues::number (expiry);
        // The most whole seconds that still fit in 64 bits once multiplied by 1000. The type is
        // tested separately below because number gives 0 for a non-number, which would pass for a
        // real claim of 0.
        constexpr auto limit = (double) (std::numeric_limits<juce::int64>::max() / 1000);
        if (! (expiry.isInt() || expiry.isInt64() || expiry.isDouble()) || seconds >= limit || seconds <= -limit)
            return nowMs + Session::defaultLifetimeMs;

        return JsonValues::wholePart (seconds) * 1000;
    }
}

void Session::setFromReply (const juce::var& reply, juce::int64 nowMs)
{
    id = JsonValues::text (reply.getProperty ("id", {}));
    name = JsonValues::text (reply.getProperty ("name", {}));
    email = JsonValues::text (reply.getProperty ("email", {}));
    accessToken = JsonValues::text (reply.getProperty ("accessToken", {}));
    refreshToken = JsonValues::text (reply.getProperty ("refreshToken", {}));
    expiresAt = expiryFromClaims (readTokenClaims (accessToken), nowMs);
}

void Session::clear()
{
    *this = Session();
}

juce::var readTokenClaims (const juce::String& accessToken)
{
    const auto token = accessToken.trim();
    const auto firstDot = token.indexOfChar ('.');
    const auto lastDot = token.lastIndexOfChar ('.');
    // Exactly two dots are required: in "a.b" the first is also the last, and in "a.b.c.d" another
    // lies between them.
    if (firstDot < 0 || firstDot == lastDot || token.substring (firstDot + 1, lastDot).containsChar ('.'))
        return {};

    // base64url: the two letters that differ from standard Base64, and the padding it drops.
    auto payload = token.substring (firstDot + 1, lastDot).replaceCharacters ("-_", "+/");
    // Pads to a multiple of four: 6 characters get two "=", and 8 get none, as the outer % 4 turns
    // 4 into 0.
    payload << juce::String::repeatedString ("=", (4 - payload.length() % 4) % 4);

    juce::MemoryOutputStream bytes;
    juce::var claims;
    if (! juce::Base64::convertFromBase64 (bytes, payload)
        || OutsideJson::parse (static_cast<const char*> (bytes.getData()), bytes.getDataSize(), claims).failed())
        return {};
    return claims.isObject() ? claims : juce::var();
}
}
