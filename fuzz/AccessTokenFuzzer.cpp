// An access token from an identity reply through the claims reader and the expiry the
// session takes from it.

#include "platform/OutsideText.h"
#include "shop/Session.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The token is a JSON string in the reply, so it is always text.
    const auto token = OutsideText::fromUtf8 (data, size);

    const auto claims = Shop::readTokenClaims (token);
    if (! claims.isVoid() && ! claims.isObject())
        __builtin_trap();

    auto* reply = new juce::DynamicObject();
    const juce::var replyJson (reply);
    reply->setProperty ("accessToken", token);
    reply->setProperty ("refreshToken", "r-1");

    constexpr juce::int64 now = 1700000000000;
    Shop::Session session;
    session.setFromReply (replyJson, now);
    if (claims.isVoid() && session.expiresAt != now + Shop::Session::defaultLifetimeMs)
        __builtin_trap();  // a token without claims is used for the default time
    return 0;
}
