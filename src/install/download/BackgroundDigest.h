#pragma once

#include "platform/Crypto.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

/** The SHA-256 of a file while it is being written, worked out on a thread of its own that
    reads back what the writer has put in the file, in large blocks from the page cache. The
    writer only says how far the file has got: it never copies its bytes for the digest and
    never waits for the hashing, which catches up on another core. The writer must write
    unbuffered, so what it reports is in the file.

    Where the system can't start that thread, the writer hashes its bytes itself: slower,
    the same digest. */
class BackgroundDigest
{
public:
    explicit BackgroundDigest (const juce::File& fileBeingWritten);
    ~BackgroundDigest();

    /** The file already holds `bytes` from an earlier try: they count from the start. */
    void kept (juce::int64 bytes);
    /** `size` bytes, `data`, were just written to the end of the file. */
    void wrote (const void* data, size_t size);
    /** The file was emptied: forgets everything so far. */
    void restart();
    /** The digest of the file's bytes up to where the writer got, once hashed; empty when
        they couldn't be read back or the library failed. Ends the stream: restart() before
        reuse. */
    juce::String finishHex();

    /** The most the thread reads at a time. */
    static constexpr size_t blockBytes = 512 << 10;

private:
    const juce::File file;
    std::atomic<juce::int64> writtenTo { 0 };  // the writer's, read by the thread
    std::atomic<bool> isAsleep { false };      // the thread waits for more: wake it

    std::mutex lock;
    std::condition_variable changed;
    juce::int64 hashedTo = 0;  // under lock
    bool isReading = false;    // under lock: a block is being read and hashed
    bool hasFailed = false;    // under lock
    bool isStopping = false;   // under lock
    Crypto::Sha256Stream digest;  // the thread's while it reads, anyone's once it caught up
    std::thread hasher;

    void hashFile();
    bool hashRange (juce::FileInputStream& input, juce::int64 from, juce::int64 to, juce::HeapBlock<char>& block);
    void waitUntilCaughtUp (std::unique_lock<std::mutex>& held);

    JUCE_DECLARE_NON_COPYABLE (BackgroundDigest)
};
