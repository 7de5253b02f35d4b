/*
 * Checks how the digest header and announced length of a package download become a hexadecimal
 * SHA-256 and a size, with an empty digest or a zero size standing for what isn't known.
 */
#include "shop/PackageFacts.h"

#include <gtest/gtest.h>

TEST (PackageFacts, ReadsTheDigestAndSizeAPackageAnswerGives)
{
    // SHA-256 of the bytes "package", in Base64 and in hexadecimal.
    const juce::String base64 = "vEpxGAhw95RRVfuwL0sKLj+qKmLW0xtwOQEwVe0Zhpo=";
    const juce::String hex = "bc4a71180870f7945155fbb02f4b0a2e3faa2a62d6d31b7039013055ed19869a";

    struct Case
    {
        const char* what;
        juce::String reprDigest;
        juce::int64 announced;
        juce::String sha256;
        juce::int64 size;
    };
    // The digest and the size are judged separately: a bad digest keeps the size of 7, and a
    // length of -1 gives 0 but keeps the digest. The too-short row decodes to 31 bytes where
    // SHA-256 has 32.
    const Case cases[] {
        { "digest and length", "sha-256=:" + base64 + ":", 1234, hex, 1234 },
        { "among other algorithms", "sha-512=:AAAA:, SHA-256=:" + base64 + ":;p=1", -1, hex, 0 },
        { "no header", {}, 7, {}, 7 },
        { "another algorithm only", "md5=:" + base64 + ":", 7, {}, 7 },
        { "not a byte sequence", "sha-256=" + base64, 7, {}, 7 },
        { "not Base64", "sha-256=:not*base64:", 7, {}, 7 },
        { "too short for SHA-256", "sha-256=:vEpxGAhw95RRVfuwL0sKLj+qKmLW0xtwOQEwVe0Zhg==:", 7, {}, 7 },
        { "a body of unknown length", "sha-256=:" + base64 + ":", -1, hex, 0 },
    };

    for (const auto& c : cases)
    {
        juce::StringPairArray headers;
        // An empty text means the header is absent, not present without a value.
        if (c.reprDigest.isNotEmpty())
            headers.set ("repr-digest", c.reprDigest);
        const auto facts = Shop::readPackageFacts (headers, c.announced);
        EXPECT_EQ (facts.sha256, c.sha256) << c.what;
        EXPECT_EQ (facts.size, c.size) << c.what;
    }
}
