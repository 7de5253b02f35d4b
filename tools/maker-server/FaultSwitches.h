#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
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
        cut,           // announce the whole length, send `bytes`, close; for `times` requests, then gone
        shortRange,    // a range answer holds `bytes` at most, saying so; for `times` requests, then gone
        redirect,      // 302 to `target`
        redirectChain  // 302 through `hops` redirects before the content
    };

    Kind kind = Kind::none;
    int status = 0;
    int seconds = 60;
    int hops = 0;
    juce::int64 bytes = 0;  // how much of the body a cut request gets, or of the range a short one
    int times = 1;          // how many requests a cut or a short range still applies to
    juce::String target;
};

// The fault switches of the maker server, changed through its control requests while
// requests are being served. A switch is set for an exact path ("/hub/catalog.json") or for
// every path with a prefix ("/hub/pictures/*"); an exact one wins over prefixes, and a longer
// prefix over a shorter one. Speed limits and paths answered whole whatever range is asked
// for are tables of their own with the same matching, so a path can be slow, whole and
// failing at once. Safe to use from any thread.
class FaultSwitches final
{
public:
    FaultSwitches() = default;

    static constexpr int longestStallSeconds = 60;

    void set (const juce::String& pathPattern, const Fault& fault);
    void setSpeedLimit (const juce::String& pathPattern, int bytesPerSecond);
    /** Makes the pattern's paths answer every request whole (200), as a server that
        ignores ranges does. */
    void setIgnoresRanges (const juce::String& pathPattern);

    /** Removes the pattern's fault, its speed limit and its ignoring of ranges. */
    void clear (const juce::String& pathPattern);
    void clearAll();

    /** The fault for a request path; Kind::none when none is set. A cut is used up by the
        requests that get it: the last of its `times` removes the switch. */
    Fault take (const juce::String& path);

    /** The fault for a request path without using anything up; Kind::none when none is set. */
    Fault find (const juce::String& path) const;

    /** The speed limit for a request path in bytes per second; 0 when there is none. */
    int findSpeedLimit (const juce::String& path) const;

    /** True when requests to the path are answered whole whatever range they ask for. */
    bool ignoresRanges (const juce::String& path) const;

    /** Blocks while a stall stays switched on for path, at most `seconds` (and never beyond
        longestStallSeconds), returning early once the switch is cleared or release() is called. */
    void waitWhileStalled (const juce::String& path, int seconds);

    /** Sleeps until `until`, for pacing a slow reply. False when release() ended the wait (or
        had been called before), so the reply should give up. */
    bool sleepUntil (std::chrono::steady_clock::time_point until);

    /** Ends every stall and slow reply now and lets no new one begin: for shutting down. */
    void release();

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    std::map<juce::String, Fault> faults;
    std::map<juce::String, int> speedLimits;
    std::map<juce::String, bool> wholeOnly;
    bool isReleased = false;

    Fault findLocked (const juce::String& path) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaultSwitches)
};
