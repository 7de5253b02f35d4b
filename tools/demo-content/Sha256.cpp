/*
 * Hashes the bytes in one OpenSSL call; the MemoryBlock overload forwards to the pointer one,
 * where a group size of 0 keeps spaces out of the hex.
 */
#include "Sha256.h"

#include <openssl/sha.h>

juce::String sha256Hex (const void* data, size_t size)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256 (static_cast<const unsigned char*> (data), size, digest);
    return juce::String::toHexString (digest, (int) sizeof (digest), 0);
}

juce::String sha256Hex (const juce::MemoryBlock& data)
{
    return sha256Hex (data.getData(), data.getSize());
}
