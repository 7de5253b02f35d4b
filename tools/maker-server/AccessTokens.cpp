/*
 * Issues and checks signed tokens without storing any of them. issue() builds the header and
 * payload, and signatureOf() signs their encoded text with the secret the constructor draws;
 * verify() computes that signature again over the received text before it parses anything. A new
 * object has a new secret, so it refuses tokens from an earlier one.
 */
#include "AccessTokens.h"

#include "ShopSecrets.h"

#include <openssl/rand.h>

namespace
{
constexpr size_t secretBytes = 32;

// Text that can't be decoded gives a void var, whose properties then read as their defaults.
juce::var parseJsonPart (const juce::String& part)
{
    juce::MemoryBlock bytes;
    if (! ShopSecrets::fromBase64Url (part, bytes))
        return {};
    return juce::JSON::parse (bytes.toString());
}
}

AccessTokens::AccessTokens()
    : secret (secretBytes)
{
    if (RAND_bytes (static_cast<unsigned char*> (secret.getData()), (int) secretBytes) != 1)
        secret.reset();  // verify() then refuses everything
}

juce::String AccessTokens::issue (const juce::String& accountId, juce::int64 lifetimeSeconds, juce::int64 nowSeconds) const
{
    // Raw pointers here, but the juce::var made around each below takes ownership.
    auto* header = new juce::DynamicObject();
    header->setProperty ("alg", "HS256");
    header->setProperty ("typ", "JWT");

    auto* payload = new juce::DynamicObject();
    payload->setProperty ("sub", accountId);
    payload->setProperty ("iat", nowSeconds);
    payload->setProperty ("exp", nowSeconds + lifetimeSeconds);

    // The signature covers the encoded text itself, so verify() needn't reproduce the same JSON.
    const auto signedPart = ShopSecrets::toBase64Url (juce::JSON::toString (juce::var (header), true)) + "."
                          + ShopSecrets::toBase64Url (juce::JSON::toString (juce::var (payload), true));
    return signedPart + "." + signatureOf (signedPart);
}

juce::String AccessTokens::verify (const juce::String& token, juce::int64 nowSeconds) const
{
    const auto parts = juce::StringArray::fromTokens (token, ".", "");
    if (secret.isEmpty() || parts.size() != 3)
        return {};

    // The signature first: nothing of a token is believed before it is known to be ours.
    const auto signedPart = parts[0] + "." + parts[1];
    if (! ShopSecrets::areEqualInConstantTime (parts[2], signatureOf (signedPart)))
        return {};

    const auto header = parseJsonPart (parts[0]);
    const auto payload = parseJsonPart (parts[1]);
    if (header.getProperty ("alg", {}).toString() != "HS256")
        return {};

    const auto expires = payload.getProperty ("exp", {});
    // A missing or non-numeric expiry is refused. The end is exclusive: issued at 1000 for 60
    // seconds, a token passes at 1059 and fails at 1060.
    if (! (expires.isInt() || expires.isInt64() || expires.isDouble()) || nowSeconds >= (juce::int64) expires)
        return {};
    return payload.getProperty ("sub", {}).toString();
}

juce::String AccessTokens::signatureOf (const juce::String& signedPart) const
{
    const auto digest = ShopSecrets::hmacSha256 (secret, signedPart);
    return ShopSecrets::toBase64Url (digest.getData(), digest.getSize());
}
