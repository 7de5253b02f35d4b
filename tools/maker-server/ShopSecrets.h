#pragma once

#include <juce_core/juce_core.h>

/** The shop's small cryptographic helpers, all on OpenSSL. */
namespace ShopSecrets
{
/** Unpadded base64url (RFC 4648, section 5) of some bytes. */
juce::String toBase64Url (const void* data, size_t size);
juce::String toBase64Url (const juce::String& text);

/** Decodes unpadded or padded base64url; false when the text isn't base64url. */
bool fromBase64Url (const juce::String& text, juce::MemoryBlock& bytes);

/** byteCount bytes from the system's cryptographic generator, as base64url. */
juce::String randomToken (size_t byteCount = 32);

/** The SHA-256 of a text as hex: what the shop keeps of tokens instead of the tokens. */
juce::String fingerprint (const juce::String& text);

/** Compares two texts in time that doesn't depend on where they differ. */
bool areEqualInConstantTime (const juce::String& first, const juce::String& second);

/** HMAC-SHA256 of a text under a key, raw bytes. */
juce::MemoryBlock hmacSha256 (const juce::MemoryBlock& key, const juce::String& text);
}
