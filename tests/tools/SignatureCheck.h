#pragma once

#include <juce_core/juce_core.h>

/** Checks catalog signatures with the openssl command, independently of the project's code.
    Made from the development key; check isReady() first (false when there is no key). */
class SignatureCheck
{
public:
    SignatureCheck();

    bool isReady() const noexcept { return publicKey.existsAsFile(); }

    /** True when openssl accepts the signature text (Base64 in either alphabet, any padding
        and surrounding white space) for the bytes. */
    bool verifies (const juce::MemoryBlock& bytes, const juce::String& signatureText) const;

private:
    juce::TemporaryFile publicKeyFile { ".pem" };
    juce::File publicKey;
};
