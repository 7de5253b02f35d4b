#pragma once

#include "platform/Crypto.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

/** A SHA-256 digest worked out on a thread of its own, so a download that feeds it its
    bytes as they arrive doesn't wait for the hashing: the bytes are copied into a few
    blocks (at most `maxWaitingBytes` wait at a time; a faster feeder waits for them).
    Where the system can't start that thread, the feeder hashes the bytes itself: slower,
    the same digest. */
class BackgroundDigest
{
public:
    BackgroundDigest();
    ~BackgroundDigest();

    void update (const void* data, size_t size);
    /** Forgets everything given so far. */
    void restart();
    /** The digest of everything given since the start, once hashed; empty when the library
        failed. Ends the stream: restart() before reuse. */
    juce::String finishHex();

    static constexpr size_t maxWaitingBytes = 8 << 20;

private:
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<char>> waiting;  // under lock
    std::vector<std::vector<char>> spare;   // under lock: emptied blocks, for reuse
    size_t waitingBytes = 0;                // under lock
    bool isHashing = false;                 // under lock: a block is being hashed
    bool isStopping = false;                // under lock
    Crypto::Sha256Stream digest;            // the hashing thread's, or anyone's once idle
    std::thread hasher;

    void hashBlocks();
    void waitUntilIdle (std::unique_lock<std::mutex>& held);

    JUCE_DECLARE_NON_COPYABLE (BackgroundDigest)
};
