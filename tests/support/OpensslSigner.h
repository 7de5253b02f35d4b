#pragma once

#include "support/Commands.h"

#include <juce_core/juce_core.h>

/** Signs with the openssl command-line tool, an independent signer for the Hub's checks. */
namespace OpensslSigner
{
/** RSASSA-PKCS1-v1_5 / SHA-256 signature of `data`, in standard Base64 on one line
    with padding; empty when openssl failed. */
inline juce::String signBase64 (const juce::File& privateKey, const juce::File& data)
{
    const auto signature = data.getSiblingFile (data.getFileName() + ".bin");
    if (runCommand ({ "openssl", "dgst", "-sha256", "-sign", privateKey.getFullPathName(),
                      "-out", signature.getFullPathName(), data.getFullPathName() })
        != 0)
        return {};
    juce::String base64;
    if (runCommand ({ "openssl", "base64", "-A", "-in", signature.getFullPathName() }, &base64) != 0)
        return {};
    signature.deleteFile();
    return base64.trim();
}

/** A fresh 2048-bit RSA key in `file`; false when openssl failed. */
inline bool makeKey (const juce::File& file)
{
    return runCommand ({ "openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                         "-out", file.getFullPathName() })
        == 0;
}

/** The key's modulus as lower-case hexadecimal digits (openssl prints upper case). */
inline juce::String modulusHex (const juce::File& key)
{
    juce::String text;
    runCommand ({ "openssl", "rsa", "-in", key.getFullPathName(), "-noout", "-modulus" }, &text);
    return text.fromFirstOccurrenceOf ("Modulus=", false, false).trim().toLowerCase();
}

/** URL-safe alphabet, no padding. */
inline juce::String toUrlSafe (const juce::String& base64)
{
    return base64.replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
}
}
