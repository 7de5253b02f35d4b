#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** Who is signed in to the shop and the tokens that prove it. A plain value; the controller
    keeps one and reads or changes it only under its shop lock. Signed out means an empty
    refresh token. */
struct Session
{
    juce::String id, name, email, accessToken, refreshToken;
    juce::int64 expiresAt = 0;  // when the access token stops being used, ms since 1970; 0 when not set
    bool tester = false;        // set from the storefront, never by identity calls

    bool isSignedIn() const noexcept { return refreshToken.isNotEmpty(); }

    /** Fills the five texts and the expiry from a successful identity reply (tester kept).
        Every text is replaced, by an empty one when the reply lacks it. The expiry is the
        access token's "exp" claim, or 14 minutes after `nowMs` when it has none. */
    void setFromReply (const juce::var& reply, juce::int64 nowMs);

    /** Empties everything (signed out). */
    void clear();

    /** How long an access token without an expiry of its own is used. */
    static constexpr juce::int64 defaultLifetimeMs = 14 * 60 * 1000;
};

/** The payload of an access token (the middle of its three dot-separated parts, base64url
    JSON) as an object; void when the token has not exactly three parts or the middle one is
    not a JSON object. Nothing is verified: the Hub only reads when to renew it. */
[[nodiscard]] juce::var readTokenClaims (const juce::String& accessToken);
}
