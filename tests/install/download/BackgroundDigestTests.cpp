#include "install/download/BackgroundDigest.h"
#include "support/RefusedThreads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Writes `bytes` to `file` unbuffered in pieces of `piece`, telling the digest of each. */
void writeFollowed (juce::FileOutputStream& out, BackgroundDigest& digest, const juce::MemoryBlock& bytes, size_t piece)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t at = 0; at < bytes.getSize(); at += piece)
    {
        const auto size = juce::jmin (piece, bytes.getSize() - at);
        ASSERT_TRUE (out.write (data + at, size));
        digest.wrote (data + at, size);
    }
}

const char* const abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
}

TEST (BackgroundDigest, FollowsTheFileAsItIsWrittenKeptEmptiedOrWrittenAgain)
{
    // Several of its blocks, in pieces that don't line up with them.
    juce::MemoryBlock bytes (BackgroundDigest::blockBytes * 2 + 12345);
    juce::Random (3).fillBitsRandomly (bytes.getData(), bytes.getSize());
    const auto expected = Crypto::sha256Hex (bytes.getData(), bytes.getSize());

    TempFolder folder;
    const auto file = folder / "package.zip";
    BackgroundDigest digest (file);
    {
        juce::FileOutputStream out (file, 0);
        ASSERT_TRUE (out.write ("thrown away", 11));
        digest.wrote ("thrown away", 11);
        digest.restart();
        ASSERT_TRUE (out.setPosition (0));
        ASSERT_TRUE (out.truncate().wasOk());
        writeFollowed (out, digest, bytes, 100'000);
    }
    EXPECT_EQ (digest.finishHex(), expected);

    // A part kept from an earlier try counts from the start, and the rest follows it.
    BackgroundDigest continued (file);
    const auto half = bytes.getSize() / 2;
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), half));
    continued.kept ((juce::int64) half);
    {
        juce::FileOutputStream out (file, 0);
        juce::MemoryBlock rest (static_cast<const char*> (bytes.getData()) + half, bytes.getSize() - half);
        writeFollowed (out, continued, rest, 65536);
    }
    EXPECT_EQ (continued.finishHex(), expected);

    // Bytes that are gone from the file when it reads them back: no digest, not a wrong one.
    BackgroundDigest cut (file);
    ASSERT_TRUE (file.replaceWithText ("ab"));
    cut.kept (3);
    EXPECT_EQ (cut.finishHex(), "");
}

TEST (BackgroundDigest, WithoutAThreadToSpareTheWriterHashesTheSameDigest)
{
    TempFolder folder;
    const auto file = folder / "package.zip";
    ASSERT_TRUE (file.replaceWithText ("a"));
    juce::String hex;
    bool refused = false;
    std::thread ([&] {
        refused = refuseNewThreadsOnThisThread();
        BackgroundDigest digest (file);
        digest.kept (1);
        digest.wrote ("b", 1);
        digest.wrote ("c", 1);
        hex = digest.finishHex();
    }).join();
    if (! refused)
        GTEST_SKIP() << "the system offers no filter to refuse threads";
    EXPECT_EQ (hex, abcDigest);
}
