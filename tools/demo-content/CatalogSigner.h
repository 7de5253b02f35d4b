#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Signs catalogs the way the Hub checks them: RSASSA-PKCS1-v1_5 over the SHA-256 of the
    exact bytes, written as standard Base64 on one line. One signer may sign from several
    threads at once. */
class CatalogSigner final
{
public:
    /** Reads an RSA private key in PEM form; getLoadError() tells whether it worked. */
    explicit CatalogSigner (const juce::File& privateKeyPem);
    ~CatalogSigner();

    /** Empty when the key is usable, otherwise what went wrong. */
    const juce::String& getLoadError() const noexcept { return loadError; }

    /** The Base64 signature of the bytes, or empty if signing failed. */
    juce::String sign (const void* data, size_t size) const;
    juce::String sign (const juce::MemoryBlock& data) const { return sign (data.getData(), data.getSize()); }

private:
    struct Key;
    std::unique_ptr<Key> key;
    juce::String loadError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatalogSigner)
};
