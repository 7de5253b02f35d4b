/*
 * Turns passwords into salted digests with OpenSSL and checks candidates against them. Both make
 * and matches go through derive, so they agree on iterations and length. A failed step leaves an
 * empty block, which matches nothing.
 */
#include "PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace
{
constexpr size_t saltBytes = 16;
constexpr size_t digestBytes = 32;
}

PasswordHash PasswordHash::make (const juce::String& password)
{
    PasswordHash hash;
    hash.salt.setSize (saltBytes);
    if (RAND_bytes (static_cast<unsigned char*> (hash.salt.getData()), (int) saltBytes) != 1)
        return {};  // an empty hash matches nothing
    hash.digest = derive (password, hash.salt);
    return hash;
}

bool PasswordHash::matches (const juce::String& password) const
{
    // An empty hash borrows the decoy's salt, so the slow derivation still runs before the size
    // check below turns it down.
    const auto candidate = derive (password, salt.isEmpty() ? decoy().salt : salt);
    // The sizes come first because CRYPTO_memcmp reads digestBytes from both blocks; its running
    // time doesn't depend on where they differ.
    return digest.getSize() == digestBytes && candidate.getSize() == digestBytes
        && CRYPTO_memcmp (candidate.getData(), digest.getData(), digestBytes) == 0;
}

const PasswordHash& PasswordHash::decoy()
{
    // Made on first use, which costs that one caller an extra derivation, and shared afterwards.
    static const auto hash = make (juce::Uuid().toString());
    return hash;
}

juce::MemoryBlock PasswordHash::derive (const juce::String& password, const juce::MemoryBlock& salt)
{
    juce::MemoryBlock result (digestBytes);
    if (PKCS5_PBKDF2_HMAC (password.toRawUTF8(), (int) password.getNumBytesAsUTF8(),
                           static_cast<const unsigned char*> (salt.getData()), (int) salt.getSize(), iterations,
                           EVP_sha256(), (int) digestBytes, static_cast<unsigned char*> (result.getData()))
        != 1)
        return {};
    return result;
}
