#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

/** How much the server has sent for each request path since it started or was last reset:
    the requests it answered and the body bytes it handed to the connection. Lets a test see
    whether a client resumed a download or fetched it all again. Safe to use from any thread. */
class ServedCounts final
{
public:
    struct Tally
    {
        std::atomic<std::uint64_t> requests { 0 };
        std::atomic<std::uint64_t> bytes { 0 };
    };

    ServedCounts() = default;

    /** Counts one request for exactly this path and returns its tally, for the reply to add
        the bytes it sends. A reply under way when the counts are reset keeps adding to the
        tally it was given, which no longer counts. */
    std::shared_ptr<Tally> countRequest (const juce::String& path);

    /** The counts for exactly this path: {requests, bytes}. */
    std::pair<std::uint64_t, std::uint64_t> find (const juce::String& path) const;

    void clearAll();

private:
    mutable std::mutex lock;
    std::map<juce::String, std::shared_ptr<Tally>> tallies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ServedCounts)
};
