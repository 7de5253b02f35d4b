#pragma once

#include <juce_core/juce_core.h>

/** The shop's access tokens: header.payload.signature, each part base64url, the payload
    JSON with "sub" (the account id), "iat" and "exp" (seconds since 1970), signed with
    HMAC-SHA256 under a secret made when the server starts, so no token outlives it. */
class AccessTokens final
{
public:
    AccessTokens();

    /** A token for the account that runs out lifetimeSeconds after nowSeconds. */
    juce::String issue (const juce::String& accountId, juce::int64 lifetimeSeconds, juce::int64 nowSeconds) const;

    /** The account a token was issued to, or empty when the token is forged, damaged or
        has run out at nowSeconds. */
    juce::String verify (const juce::String& token, juce::int64 nowSeconds) const;

private:
    juce::String signatureOf (const juce::String& signedPart) const;

    juce::MemoryBlock secret;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessTokens)
};
