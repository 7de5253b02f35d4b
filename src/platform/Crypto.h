#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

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

/** A SHA-256 digest taken piece by piece, for bytes that pass by once (a download as it
    arrives). Any failure of the library makes the digest empty. */
class Sha256Stream
{
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream (Sha256Stream&&) noexcept;
    Sha256Stream& operator= (Sha256Stream&&) noexcept;

    void update (const void* data, size_t size);
    /** Forgets everything given so far. */
    void restart();
    /** The digest of everything given since the start, as 64 lower-case hexadecimal
        digits; empty when the library failed. Ends the stream: restart() before reuse. */
    juce::String finishHex();

private:
    struct Context;
    std::unique_ptr<Context> context;
};

/** SHA-256 of a file's contents, as 64 lower-case hexadecimal digits; empty when the
    file cannot be read. Reads in large chunks, never the whole file at once. */
juce::String sha256HexOfFile (const juce::File& file);

/** `count` bytes from the system library's secure random generator; empty when it fails. */
juce::MemoryBlock randomBytes (size_t count);

/** The size of a key for sealAes256Gcm and openAes256Gcm, in bytes. */
inline constexpr size_t aes256KeySize = 32;

/** Encrypts and authenticates `size` bytes with AES-256-GCM under a 32-byte key and a fresh
    random nonce. `associatedData` is authenticated but not stored, so the blob only opens
    for the same purpose. The blob is the 12-byte nonce, the ciphertext and the 16-byte tag;
    empty when the key has the wrong size or the library fails. */
juce::MemoryBlock sealAes256Gcm (const juce::MemoryBlock& key, const void* data, size_t size,
                                 const juce::MemoryBlock& associatedData);

/** The bytes sealed in `blob`, or nothing when the key, the associated data or any byte of
    the blob differ from what sealAes256Gcm used, or the blob is too short. */
std::optional<juce::MemoryBlock> openAes256Gcm (const juce::MemoryBlock& key, const juce::MemoryBlock& blob,
                                                const juce::MemoryBlock& associatedData);
}
