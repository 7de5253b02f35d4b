#include "install/download/BackgroundDigest.h"

#include <system_error>

BackgroundDigest::BackgroundDigest()
{
    try
    {
        hasher = std::thread ([this] { hashBlocks(); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare (the system is out of threads or memory): update() hashes.
    }
}

BackgroundDigest::~BackgroundDigest()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        isStopping = true;
    }
    changed.notify_all();
    if (hasher.joinable())
        hasher.join();
}

void BackgroundDigest::update (const void* data, size_t size)
{
    if (size == 0)
        return;
    if (! hasher.joinable())
    {
        digest.update (data, size);
        return;
    }

    std::unique_lock<std::mutex> held (lock);
    changed.wait (held, [this] { return waitingBytes < maxWaitingBytes; });

    std::vector<char> block;
    if (! spare.empty())
    {
        block = std::move (spare.back());
        spare.pop_back();
    }
    block.assign (static_cast<const char*> (data), static_cast<const char*> (data) + size);
    waitingBytes += size;
    waiting.push_back (std::move (block));
    held.unlock();
    changed.notify_all();
}

void BackgroundDigest::waitUntilIdle (std::unique_lock<std::mutex>& held)
{
    changed.wait (held, [this] { return waiting.empty() && ! isHashing; });
}

void BackgroundDigest::restart()
{
    std::unique_lock<std::mutex> held (lock);
    waitUntilIdle (held);
    digest.restart();
}

juce::String BackgroundDigest::finishHex()
{
    std::unique_lock<std::mutex> held (lock);
    waitUntilIdle (held);
    return digest.finishHex();
}

void BackgroundDigest::hashBlocks()
{
    std::unique_lock<std::mutex> held (lock);
    for (;;)
    {
        changed.wait (held, [this] { return isStopping || ! waiting.empty(); });
        if (isStopping)
            return;

        auto block = std::move (waiting.front());
        waiting.pop_front();
        isHashing = true;
        held.unlock();

        digest.update (block.data(), block.size());

        held.lock();
        isHashing = false;
        waitingBytes -= block.size();
        if (spare.size() < 8)
            spare.push_back (std::move (block));
        changed.notify_all();
    }
}
