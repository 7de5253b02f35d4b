#include "install/download/BackgroundDigest.h"
#include "support/RefusedThreads.h"

#include <gtest/gtest.h>

#include <thread>

TEST (BackgroundDigest, MatchesTheDigestOfTheWholeHoweverTheBytesCome)
{
    // More than may wait at once, so the feeder has to wait for the hashing too.
    juce::MemoryBlock bytes (BackgroundDigest::maxWaitingBytes * 2 + 12345);
    juce::Random (3).fillBitsRandomly (bytes.getData(), bytes.getSize());
    const auto expected = Crypto::sha256Hex (bytes.getData(), bytes.getSize());

    BackgroundDigest digest;
    digest.update ("thrown away", 11);
    digest.restart();
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t at = 0; at < bytes.getSize(); at += 100'000)
        digest.update (data + at, juce::jmin ((size_t) 100'000, bytes.getSize() - at));
    EXPECT_EQ (digest.finishHex(), expected);

    digest.restart();
    digest.update ("abc", 3);
    EXPECT_EQ (digest.finishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST (BackgroundDigest, WithoutAThreadToSpareTheFeederHashesTheSameDigest)
{
    juce::String hex;
    bool refused = false;
    std::thread ([&] {
        refused = refuseNewThreadsOnThisThread();
        BackgroundDigest digest;
        digest.update ("ab", 2);
        digest.update ("c", 1);
        hex = digest.finishHex();
    }).join();
    if (! refused)
        GTEST_SKIP() << "the system offers no filter to refuse threads";
    EXPECT_EQ (hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
