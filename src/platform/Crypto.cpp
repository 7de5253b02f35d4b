/*
 * Wraps OpenSSL for signature checks, SHA-256 digests, random bytes and AES-256-GCM encryption.
 * Library failures come back as false, an empty value or nullopt, so callers must check each
 * result. The unique_ptr aliases free the OpenSSL objects on every early return. sealAes256Gcm and
 * openAes256Gcm share one blob layout and must change together. A Sha256Stream takes any number of
 * updates, then finishHex, and needs restart before it is used again.
 */
#include "platform/Crypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <cstring>
#include <limits>
#include <memory>

namespace Crypto
{
namespace
{
    // Turns a C release function into a deleter type without state, so a unique_ptr can be built
    // from the object pointer alone. unique_ptr doesn't call its deleter for null, so a failed
    // allocation needs no special case.
    template <typename T, void (*release) (T*)>
    struct Releaser
    {
        void operator() (T* object) const noexcept { release (object); }
    };

    using BigNumber = std::unique_ptr<BIGNUM, Releaser<BIGNUM, BN_free>>;
    using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Releaser<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
    using Params = std::unique_ptr<OSSL_PARAM, Releaser<OSSL_PARAM, OSSL_PARAM_free>>;
    using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Releaser<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
    using Key = std::unique_ptr<EVP_PKEY, Releaser<EVP_PKEY, EVP_PKEY_free>>;
    using DigestContext = std::unique_ptr<EVP_MD_CTX, Releaser<EVP_MD_CTX, EVP_MD_CTX_free>>;
    using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Releaser<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;

    // Both sizes are part of the blob layout: changing either would make blobs that are already
    // sealed unreadable.
    constexpr int gcmNonceSize = 12;
    constexpr int gcmTagSize = 16;

    // Gives null for empty or non-hexadecimal text. The check is needed because loadFromHexString
    // skips characters it doesn't know, so a malformed key would otherwise be read as a different
    // number.
    BigNumber bigNumberFromHex (const juce::String& hex)
    {
        auto text = hex.trim();
        if (text.isEmpty() || ! text.containsOnly ("0123456789abcdefABCDEF"))
            return {};
        // Bytes are read two digits at a time, so an odd length needs a leading zero: "10001"
        // becomes "010001", the bytes 01 00 01, which is 65537.
        if (text.length() % 2 != 0)
            text = "0" + text;

        juce::MemoryBlock bytes;
        bytes.loadFromHexString (text);
        return BigNumber (BN_bin2bn (static_cast<const unsigned char*> (bytes.getData()), (int) bytes.getSize(), nullptr));
    }

    // Gives null when either number is malformed or a library step fails. The builder keeps
    // references to the two numbers until OSSL_PARAM_BLD_to_param copies them, so modulus and
    // exponent must stay alive until then.
    Key rsaPublicKey (const juce::String& modulusHex, const juce::String& exponentHex)
    {
        auto modulus = bigNumberFromHex (modulusHex);
        auto exponent = bigNumberFromHex (exponentHex);
        if (modulus == nullptr || exponent == nullptr)
            return {};

        ParamBuilder builder (OSSL_PARAM_BLD_new());
        if (builder == nullptr
            || OSSL_PARAM_BLD_push_BN (builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) != 1
            || OSSL_PARAM_BLD_push_BN (builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()) != 1)
            return {};

        Params params (OSSL_PARAM_BLD_to_param (builder.get()));
        KeyContext context (EVP_PKEY_CTX_new_from_name (nullptr, "RSA", nullptr));
        if (params == nullptr || context == nullptr || EVP_PKEY_fromdata_init (context.get()) != 1)
            return {};

        // Starts as null so that EVP_PKEY_fromdata allocates a new key, which the returned Key
        // then owns.
        EVP_PKEY* key = nullptr;
        if (EVP_PKEY_fromdata (context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
            return {};
        return Key (key);
    }

    juce::String toHex (const unsigned char* digest, unsigned int length)
    {
        // A group size of 0 keeps toHexString from putting spaces between the bytes.
        return juce::String::toHexString (digest, (int) length, 0).toLowerCase();
    }
}

bool verifyRsaSha256 (const void* data, size_t size, const juce::MemoryBlock& signature,
                      const juce::String& modulusHex, const juce::String& exponentHex)
{
    if (signature.isEmpty())
        return false;

    auto key = rsaPublicKey (modulusHex, exponentHex);
    DigestContext context (EVP_MD_CTX_new());
    if (key == nullptr || context == nullptr)
        return false;

    // Belongs to the digest context, which frees it, so it must not get an owner of its own here.
    EVP_PKEY_CTX* keyContext = nullptr;
    // The padding can only be set once the init call has created keyContext. Setting it explicitly
    // ties the check to this one signature scheme.
    if (EVP_DigestVerifyInit (context.get(), &keyContext, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding (keyContext, RSA_PKCS1_PADDING) != 1)
        return false;

    // A mismatch gives 0 and other errors can give a negative number. Comparing with exactly 1
    // matters, since a plain truth test would accept the negative ones.
    return EVP_DigestVerify (context.get(),
                             static_cast<const unsigned char*> (signature.getData()), signature.getSize(),
                             static_cast<const unsigned char*> (data), size)
        == 1;
}

juce::String sha256Hex (const void* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest (data, size, digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return toHex (digest, length);
}

// isGood turns false at the first failure and only start can set it again, so one failed update
// makes the final digest empty instead of wrong.
struct Sha256Stream::Context
{
    DigestContext digest { EVP_MD_CTX_new() };
    bool isGood = false;

    // EVP_DigestInit_ex also resets a context that has been used, which is how restart can keep
    // the same one.
    void start() { isGood = digest != nullptr && EVP_DigestInit_ex (digest.get(), EVP_sha256(), nullptr) == 1; }
};

Sha256Stream::Sha256Stream() : context (std::make_unique<Context>())
{
    context->start();
}

// Defaulted here, where Context is complete, because unique_ptr can't delete the incomplete type
// that the header declares.
Sha256Stream::~Sha256Stream() = default;
// The stream moved from is left without a context, so it may only be destroyed or assigned to
// afterwards.
Sha256Stream::Sha256Stream (Sha256Stream&&) noexcept = default;
Sha256Stream& Sha256Stream::operator= (Sha256Stream&&) noexcept = default;

void Sha256Stream::update (const void* data, size_t size)
{
    if (context->isGood && size > 0)
        context->isGood = EVP_DigestUpdate (context->digest.get(), data, size) == 1;
}

void Sha256Stream::restart()
{
    context->start();
}

juce::String Sha256Stream::finishHex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The final call ends the digest, so isGood is cleared whatever the result. A second finishHex
    // then gives an empty text, and updates do nothing until restart.
    const bool finished = context->isGood && EVP_DigestFinal_ex (context->digest.get(), digest, &length) == 1;
    context->isGood = false;
    return finished ? toHex (digest, length) : juce::String();
}

juce::String sha256HexOfFile (const juce::File& file)
{
    juce::FileInputStream input (file);
    if (! input.openedOk())
        return {};

    Sha256Stream digest;
    // 1 << 20 is 1048576 bytes, which is better kept off a thread's limited stack.
    juce::HeapBlock<char> buffer (1 << 20);
    for (;;)
    {
        const auto read = input.read (buffer.get(), 1 << 20);
        if (read < 0)
            return {};
        if (read == 0)
            break;
        digest.update (buffer.get(), (size_t) read);
    }
    // A read that fails can also report 0 bytes, so the status tells a true end of file from an
    // error. Without this check the digest of a partly read file could be returned.
    if (input.getStatus().failed())
        return {};
    return digest.finishHex();
}

// A count of 0 gives an empty block as well, which looks the same as a failure.
juce::MemoryBlock randomBytes (size_t count)
{
    juce::MemoryBlock bytes (count);
    // RAND_bytes takes its count as an int, so a larger one has to be refused before the cast.
    if (count > (size_t) std::numeric_limits<int>::max()
        || RAND_bytes (static_cast<unsigned char*> (bytes.getData()), (int) count) != 1)
        return {};
    return bytes;
}

juce::MemoryBlock sealAes256Gcm (const juce::MemoryBlock& key, const void* data, size_t size,
                                 const juce::MemoryBlock& associatedData)
{
    // OpenSSL takes these lengths as int. Leaving room for the 28 bytes of nonce and tag also
    // keeps the whole blob within the size that openAes256Gcm accepts: 2147483647 - 28 =
    // 2147483619.
    const auto limit = (size_t) std::numeric_limits<int>::max() - gcmNonceSize - gcmTagSize;
    if (key.getSize() != aes256KeySize || size > limit || associatedData.getSize() > limit)
        return {};

    // A nonce must never repeat under one key; 96 random bits make that safe for any
    // number of saves a person will make.
    const auto nonce = randomBytes (gcmNonceSize);
    CipherContext context (EVP_CIPHER_CTX_new());
    if (nonce.isEmpty() || context == nullptr)
        return {};

    // 100 bytes of text make a blob of 12 + 100 + 16 = 128 bytes, with the ciphertext at offset 12
    // and the tag at offset 112.
    juce::MemoryBlock blob (gcmNonceSize + size + gcmTagSize);
    auto* out = static_cast<unsigned char*> (blob.getData());
    blob.copyFrom (nonce.getData(), 0, gcmNonceSize);

    int length = 0;
    // The order matters: cipher, nonce length, key and nonce, associated data, text, final step,
    // and only then the tag, which doesn't exist earlier. The nonce is read from the start of the
    // blob, where it was just copied. A null output pointer marks the input as associated data.
    // GCM adds no padding, so the ciphertext is as long as the text.
    if (EVP_EncryptInit_ex (context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_SET_IVLEN, gcmNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex (context.get(), nullptr, nullptr, static_cast<const unsigned char*> (key.getData()), out) != 1
        || (associatedData.getSize() > 0
            && EVP_EncryptUpdate (context.get(), nullptr, &length, static_cast<const unsigned char*> (associatedData.getData()),
                                  (int) associatedData.getSize())
                   != 1)
        || (size > 0 && EVP_EncryptUpdate (context.get(), out + gcmNonceSize, &length, static_cast<const unsigned char*> (data), (int) size) != 1)
        || EVP_EncryptFinal_ex (context.get(), out + gcmNonceSize + size, &length) != 1
        || EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_GET_TAG, gcmTagSize, out + gcmNonceSize + size) != 1)
        return {};

    return blob;
}

std::optional<juce::MemoryBlock> openAes256Gcm (const juce::MemoryBlock& key, const juce::MemoryBlock& blob,
                                                const juce::MemoryBlock& associatedData)
{
    // The shortest valid blob is 12 + 16 = 28 bytes, an empty text. Refusing anything shorter
    // keeps the unsigned subtraction for cipherSize from wrapping round to a huge number.
    if (key.getSize() != aes256KeySize || blob.getSize() < (size_t) (gcmNonceSize + gcmTagSize)
        || blob.getSize() > (size_t) std::numeric_limits<int>::max()
        || associatedData.getSize() > (size_t) std::numeric_limits<int>::max())
        return std::nullopt;

    CipherContext context (EVP_CIPHER_CTX_new());
    if (context == nullptr)
        return std::nullopt;

    const auto* in = static_cast<const unsigned char*> (blob.getData());
    const auto cipherSize = blob.getSize() - gcmNonceSize - gcmTagSize;
    // The tag is only read by OpenSSL, but its call takes a mutable pointer.
    unsigned char tag[gcmTagSize];
    std::memcpy (tag, in + gcmNonceSize + cipherSize, gcmTagSize);

    // One byte more than the text, so the final step has somewhere to point even for an empty text.
    juce::MemoryBlock plain (cipherSize + 1);
    int length = 0;
    // Follows the steps of sealAes256Gcm, except that the tag is handed over before the final
    // call, because EVP_DecryptFinal_ex is what compares it. Until that call succeeds, the bytes
    // in plain are unverified and must not be used.
    const auto isOpened = EVP_DecryptInit_ex (context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                       && EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_SET_IVLEN, gcmNonceSize, nullptr) == 1
                       && EVP_DecryptInit_ex (context.get(), nullptr, nullptr, static_cast<const unsigned char*> (key.getData()), in) == 1
                       && (associatedData.getSize() == 0
                           || EVP_DecryptUpdate (context.get(), nullptr, &length, static_cast<const unsigned char*> (associatedData.getData()),
                                                 (int) associatedData.getSize())
                                  == 1)
                       && (cipherSize == 0
                           || EVP_DecryptUpdate (context.get(), static_cast<unsigned char*> (plain.getData()), &length, in + gcmNonceSize,
                                                 (int) cipherSize)
                                  == 1)
                       && EVP_CIPHER_CTX_ctrl (context.get(), EVP_CTRL_GCM_SET_TAG, gcmTagSize, tag) == 1
                       && EVP_DecryptFinal_ex (context.get(), static_cast<unsigned char*> (plain.getData()) + cipherSize, &length) == 1;

    if (! isOpened)
    {
        // Nothing of a blob that failed its check may leave here, not even in freed memory.
        OPENSSL_cleanse (plain.getData(), plain.getSize());
        return std::nullopt;
    }
    // Drops the spare byte. An empty text comes back as an empty block inside the optional, which
    // callers can tell from the nullopt of a failure.
    plain.setSize (cipherSize);
    return plain;
}
}
