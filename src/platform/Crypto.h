#pragma once

#include <juce_core/juce_core.h>

/** The cryptography the Hub needs from the system library (OpenSSL here). */
namespace Crypto
{
/** True when `signature` is a valid RSASSA-PKCS1-v1_5 signature over the SHA-256 digest
    of `data`, for the RSA public key given as big-endian hexadecimal modulus and
    exponent (odd-length texts are read with a leading "0"). Any failure of the
    library, a malformed key included, counts as a mismatch. */
bool verifyRsaSha256 (const void* data, size_t size, const juce::MemoryBlock& signature,
                      const juce::String& modulusHex, const juce::String& exponentHex);

/** SHA-256 of a block of memory, as 64 lower-case hexadecimal digits. */
juce::String sha256Hex (const void* data, size_t size);

/** SHA-256 of a file's contents, as 64 lower-case hexadecimal digits; empty when the
    file cannot be read. Reads in large chunks, never the whole file at once. */
juce::String sha256HexOfFile (const juce::File& file);
}
