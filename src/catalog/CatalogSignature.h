#pragma once

#include <juce_core/juce_core.h>

namespace Catalog
{
/** True when `signatureText` (Base64 in the standard or URL-safe alphabet, padding
    optional, white space around it ignored) is the maker's signature over exactly
    `catalogBytes`: RSASSA-PKCS1-v1_5 over SHA-256, with the key built into the program. */
bool verifyCatalogSignature (const juce::MemoryBlock& catalogBytes, const juce::String& signatureText);

/** The same check for the bytes of a ".sig" file, fetched or read from the disk: read as
    text the way a text file is read (UTF-8 or UTF-16, a byte-order mark allowed). */
bool verifySignatureFile (const juce::MemoryBlock& catalogBytes, const juce::MemoryBlock& signatureFile);

/** Decodes a signature text as above; false when it is not Base64. */
bool decodeSignature (const juce::String& signatureText, juce::MemoryBlock& signature);
}
