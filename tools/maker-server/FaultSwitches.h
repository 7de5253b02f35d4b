#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <map>
#include <mutex>

/** One way of misbehaving for requests to a path. */
struct Fault
{
    enum class Kind
    {
        none,
        status,        // answer with `status` and a short text
        stall,         // say nothing for up to `seconds`, or until cleared, then answer normally
        drop,          // announce the whole length, send about half, close the connection
        redirect,      // 302 to `target`
        redirectChain  // 302 through `hops` redirects before the content
    };

    Kind kind = Kind::none;
    int status = 0;
    int seconds = 60;
    int hops = 0;
    juce::String target;
};

// The fault switches of the maker server, changed through its control requests while
// requests are being served. A switch is set for an exact path ("/hub/catalog.json") or for
// every path with a prefix ("/hub/pictures/*"); an exact one wins over prefixes, and a longer
// prefix over a shorter one. Safe to use from any thread.
class FaultSwitches final
{
public:
    FaultSwitches() = default;

    static constexpr int longestStallSeconds = 60;

    void set (const juce::String& pathPattern, const Fault& fault);
    void clear (const juce::String& pathPattern);
    void clearAll();

    /** The fault for a request path; Kind::none when none is set. */
    Fault find (const juce::String& path) const;

    /** Blocks while a stall stays switched on for path, at most `seconds` (and never beyond
        longestStallSeconds), returning early once the switch is cleared or release() is called. */
    void waitWhileStalled (const juce::String& path, int seconds);

    /** Ends every stall now and lets no new one begin: for shutting down. */
    void release();

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    std::map<juce::String, Fault> faults;
    bool isReleased = false;

    Fault findLocked (const juce::String& path) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaultSwitches)
};
