#include "install/download/BackgroundDigest.h"

#include <system_error>

BackgroundDigest::BackgroundDigest (const juce::File& fileBeingWritten) : file (fileBeingWritten)
{
    try
    {
        hasher = std::thread ([this] { hashFile(); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare (the system is out of threads or memory): the writer hashes.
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

void BackgroundDigest::kept (juce::int64 bytes)
{
    if (hasher.joinable())
    {
        writtenTo = bytes;
        const std::lock_guard<std::mutex> guard (lock);
        changed.notify_all();
        return;
    }

    juce::FileInputStream input (file);
    juce::HeapBlock<char> block (blockBytes);
    const std::lock_guard<std::mutex> guard (lock);
    hasFailed = hasFailed || ! input.openedOk() || ! hashRange (input, 0, bytes, block);
}

void BackgroundDigest::wrote (const void* data, size_t size)
{
    if (! hasher.joinable())
    {
        digest.update (data, size);
        return;
    }

    // The thread looks at how far the file got before it sleeps, and this looks whether it
    // sleeps after saying so: one of the two always sees the other, so no write is missed,
    // and the lock is taken only to wake a thread that has caught up.
    writtenTo += (juce::int64) size;
    if (isAsleep)
    {
        const std::lock_guard<std::mutex> guard (lock);
        changed.notify_all();
    }
}

void BackgroundDigest::waitUntilCaughtUp (std::unique_lock<std::mutex>& held)
{
    changed.wait (held, [this] { return ! isReading && (hashedTo >= writtenTo || hasFailed); });
}

void BackgroundDigest::restart()
{
    std::unique_lock<std::mutex> held (lock);
    writtenTo = 0;
    if (hasher.joinable())
        changed.wait (held, [this] { return ! isReading; });
    hashedTo = 0;
    hasFailed = false;
    digest.restart();
}

juce::String BackgroundDigest::finishHex()
{
    std::unique_lock<std::mutex> held (lock);
    if (hasher.joinable())
        waitUntilCaughtUp (held);
    if (hasFailed)
        return {};
    return digest.finishHex();
}

bool BackgroundDigest::hashRange (juce::FileInputStream& input, juce::int64 from, juce::int64 to, juce::HeapBlock<char>& block)
{
    if (! input.setPosition (from))
        return false;
    for (auto at = from; at < to;)
    {
        const auto wanted = (int) juce::jmin ((juce::int64) blockBytes, to - at);
        const auto read = input.read (block.get(), wanted);
        if (read != wanted)
            return false;
        digest.update (block.get(), (size_t) read);
        at += read;
    }
    return true;
}

void BackgroundDigest::hashFile()
{
    std::unique_ptr<juce::FileInputStream> input;  // opened once the file is there
    juce::HeapBlock<char> block (blockBytes);

    const auto hasWork = [this] { return isStopping || (! hasFailed && writtenTo > hashedTo); };
    std::unique_lock<std::mutex> held (lock);
    for (;;)
    {
        if (! hasWork())
        {
            changed.notify_all();  // caught up: whoever waits for the digest may go on
            isAsleep = true;
            changed.wait (held, hasWork);
            isAsleep = false;
        }
        if (isStopping)
            return;

        const auto from = hashedTo;
        const auto to = juce::jmin (writtenTo.load(), from + (juce::int64) blockBytes);
        isReading = true;
        held.unlock();

        if (input == nullptr || ! input->openedOk())
            input = std::make_unique<juce::FileInputStream> (file);
        const bool ok = input->openedOk() && hashRange (*input, from, to, block);

        held.lock();
        isReading = false;
        hasFailed = ! ok;
        hashedTo = to;
    }
}
