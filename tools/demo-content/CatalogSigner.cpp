/*
 * Loads an RSA private key once with OpenSSL and then signs byte buffers with it. Construction
 * ends with either a key or a load error, and sign gives an empty string when there is no key or a
 * step fails. Each call to sign makes its own digest context, so calls share only the key.
 */
#include "CatalogSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <vector>

struct CatalogSigner::Key
{
    EVP_PKEY* pkey = nullptr;
    // EVP_PKEY_free accepts null, so a Key whose read failed needs no check.
    ~Key() { EVP_PKEY_free (pkey); }
};

CatalogSigner::CatalogSigner (const juce::File& privateKeyPem)
{
    juce::MemoryBlock pem;
    if (! privateKeyPem.loadFileAsData (pem))
    {
        loadError = "Couldn't read the signing key " + privateKeyPem.getFullPathName();
        return;
    }

    // The BIO reads straight from pem without copying it, so pem must outlive it.
    std::unique_ptr<BIO, decltype (&BIO_free)> bio (BIO_new_mem_buf (pem.getData(), (int) pem.getSize()), &BIO_free);
    auto candidate = std::make_unique<Key>();
    candidate->pkey = bio != nullptr ? PEM_read_bio_PrivateKey (bio.get(), nullptr, nullptr, nullptr) : nullptr;

    if (candidate->pkey == nullptr || EVP_PKEY_get_base_id (candidate->pkey) != EVP_PKEY_RSA)
    {
        loadError = "The signing key " + privateKeyPem.getFullPathName() + " isn't an RSA private key in PEM form";
        return;
    }

    key = std::move (candidate);
}

CatalogSigner::~CatalogSigner() = default;

juce::String CatalogSigner::sign (const void* data, size_t size) const
{
    if (key == nullptr)
        return {};

    std::unique_ptr<EVP_MD_CTX, decltype (&EVP_MD_CTX_free)> context (EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Owned by the digest context and freed with it.
    EVP_PKEY_CTX* keyContext = nullptr;

    if (context == nullptr
        || EVP_DigestSignInit (context.get(), &keyContext, EVP_sha256(), nullptr, key->pkey) != 1
        || EVP_PKEY_CTX_set_rsa_padding (keyContext, RSA_PKCS1_PADDING) != 1)
        return {};

    // An upper bound; EVP_DigestSign replaces it with the length actually written.
    auto signatureSize = (size_t) EVP_PKEY_get_size (key->pkey);
    std::vector<unsigned char> signature (signatureSize);
    if (EVP_DigestSign (context.get(), signature.data(), &signatureSize, static_cast<const unsigned char*> (data), size) != 1)
        return {};

    return juce::Base64::toBase64 (signature.data(), signatureSize);
}
