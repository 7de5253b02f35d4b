/*
 * Makes the random tokens, digests and URL-safe texts that the shop hands out, and compares
 * secrets. A token is random bytes passed through toBase64Url; a comparison hashes both texts with
 * fingerprint first. Nothing here keeps state. Failure shows as an empty result or false, so
 * callers must test for it before using a value.
 */
#include "ShopSecrets.h"

#include "Sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace ShopSecrets
{
juce::String toBase64Url (const void* data, size_t size)
{
    return juce::Base64::toBase64 (data, size).replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
}

juce::String toBase64Url (const juce::String& text)
{
    return toBase64Url (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool fromBase64Url (const juce::String& text, juce::MemoryBlock& bytes)
{
    auto standard = text.trimCharactersAtEnd ("=");
    // A length of 1 modulo 4 can't come from whole bytes, since one character carries only 6 bits.
    // "QQ" has length 2, so it passes and is padded to "QQ==" below.
    if (! standard.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") || standard.length() % 4 == 1)
        return false;
    standard = standard.replaceCharacter ('-', '+').replaceCharacter ('_', '/');
    while (standard.length() % 4 != 0)
        standard << "=";

    bytes.reset();
    juce::MemoryOutputStream out (bytes, false);
    return juce::Base64::convertFromBase64 (out, standard);
}

juce::String randomToken (size_t byteCount)
{
    juce::HeapBlock<unsigned char> bytes (byteCount);
    if (RAND_bytes (bytes.get(), (int) byteCount) != 1)
        return {};  // no entropy: better no token than a guessable one
    auto token = toBase64Url (bytes.get(), byteCount);
    OPENSSL_cleanse (bytes.get(), byteCount);
    return token;
}

juce::String fingerprint (const juce::String& text)
{
    return sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool areEqualInConstantTime (const juce::String& first, const juce::String& second)
{
    // Equal-length digests, so not even the length of a secret shows in the timing.
    const auto firstDigest = fingerprint (first);
    const auto secondDigest = fingerprint (second);
    // Both digests are hex texts of the same length, so taking the first one's size reads neither
    // past its end.
    return CRYPTO_memcmp (firstDigest.toRawUTF8(), secondDigest.toRawUTF8(), (size_t) firstDigest.getNumBytesAsUTF8()) == 0;
}

juce::MemoryBlock hmacSha256 (const juce::MemoryBlock& key, const juce::String& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC (EVP_sha256(), key.getData(), (int) key.getSize(), reinterpret_cast<const unsigned char*> (text.toRawUTF8()),
              text.getNumBytesAsUTF8(), digest, &length)
        == nullptr)
        return {};
    return { digest, length };
}
}
