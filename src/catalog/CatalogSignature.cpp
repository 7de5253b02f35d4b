/*
 * Checks a detached signature in steps: file bytes become text, text becomes Base64-decoded bytes,
 * and those go to the RSA check with the built-in key. Text that doesn't decode fails before that
 * check.
 */
#include "catalog/CatalogSignature.h"

#include "platform/Crypto.h"
#include "platform/OutsideText.h"

#include <CatalogKeyValue.h>

namespace Catalog
{
bool decodeSignature (const juce::String& signatureText, juce::MemoryBlock& signature)
{
    auto text = signatureText.trim().replaceCharacter ('-', '+').replaceCharacter ('_', '/');
    // Base64 comes in groups of four, so 6 characters gain two "=" to make 8.
    while (text.length() % 4 != 0)
        text << "=";

    // Passing false replaces what the block held instead of appending to it.
    juce::MemoryOutputStream decoded (signature, false);
    return juce::Base64::convertFromBase64 (decoded, text);
}

bool verifyCatalogSignature (const juce::MemoryBlock& catalogBytes, const juce::String& signatureText)
{
    juce::MemoryBlock signature;
    if (! decodeSignature (signatureText, signature))
        return false;

    return Crypto::verifyRsaSha256 (catalogBytes.getData(), catalogBytes.getSize(), signature,
                                    CatalogKeyValue::modulusHex, CatalogKeyValue::exponentHex);
}

bool verifySignatureFile (const juce::MemoryBlock& catalogBytes, const juce::MemoryBlock& signatureFile)
{
    return verifyCatalogSignature (catalogBytes, OutsideText::fromFileBytes (signatureFile.getData(), signatureFile.getSize()));
}
}
