#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** What the shop says of a package it hands out, beside the package itself, so the Hub can
    check a package the catalog gives no digest for (the Studio's editions share one
    reference). */
struct PackageFacts
{
    juce::String sha256;   // 64 lower-case hexadecimal digits; empty when the shop gave none
    juce::int64 size = 0;  // bytes; 0 when the shop gave none
};

/** Reads a package answer's headers: the SHA-256 from `Repr-Digest` (its "sha-256" member,
    a Base64 byte sequence between colons), the size from the announced length (-1 when none
    was announced). A digest that isn't 32 bytes of well-formed Base64 counts as none. */
[[nodiscard]] PackageFacts readPackageFacts (const juce::StringPairArray& headers, juce::int64 announcedLength);
}
