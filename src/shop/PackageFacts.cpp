/*
 * Takes a package's SHA-256 and size from its answer's headers. readPackageFacts splits the digest
 * header into members, has byteSequence decode the sha-256 one, and keeps the result only at the
 * exact length.
 */
#include "shop/PackageFacts.h"

namespace Shop
{
namespace
{
    constexpr int sha256Bytes = 32;

    /** The bytes of a byte-sequence value ":BASE64:"; empty when it isn't one. */
    juce::MemoryBlock byteSequence (const juce::String& value)
    {
        const auto text = value.upToFirstOccurrenceOf (";", false, false).trim();  // parameters aside
        juce::MemoryBlock bytes;
        if (text.length() < 2 || ! text.startsWithChar (':') || ! text.endsWithChar (':'))
            return {};
        const auto encoded = text.substring (1, text.length() - 1);
        juce::MemoryOutputStream decoded (bytes, false);
        if (! juce::Base64::convertFromBase64 (decoded, encoded))
            return {};
        // The stream may grow the block beyond what it has written; flushing trims it, and the
        // caller's length check relies on that size.
        decoded.flush();
        return bytes;
    }
}

PackageFacts readPackageFacts (const juce::StringPairArray& headers, juce::int64 announcedLength)
{
    PackageFacts facts;
    facts.size = juce::jmax ((juce::int64) 0, announcedLength);

    // A dictionary of algorithm names and digests: "sha-256=:...:, sha-512=:...:".
    for (const auto& member : juce::StringArray::fromTokens (headers["Repr-Digest"], ",", {}))
    {
        if (member.upToFirstOccurrenceOf ("=", false, false).trim().toLowerCase() != "sha-256")
            continue;
        // Cut at the first "=" only, since Base64 padding may add more at the end.
        const auto digest = byteSequence (member.fromFirstOccurrenceOf ("=", false, false));
        if (digest.getSize() == (size_t) sha256Bytes)
            facts.sha256 = juce::String::toHexString (digest.getData(), (int) digest.getSize(), 0).toLowerCase();
        // The first sha-256 member settles it, even when malformed.
        break;
    }
    return facts;
}
}
