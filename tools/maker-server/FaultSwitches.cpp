/*
 * Holds the switches in three tables, for faults, speed limits and whole answers, behind one
 * mutex, and matches paths in each through findPattern. Serving threads look switches up or wait
 * on the condition variable, while control requests change the tables. Changes that can end a
 * stall notify the waiters, which then test their condition again under the lock.
 */
#include "FaultSwitches.h"

namespace
{
/** The entry of table that applies to path: the exact one, else the longest matching prefix. */
template <typename Value>
typename std::map<juce::String, Value>::const_iterator findPattern (const std::map<juce::String, Value>& table,
                                                                    const juce::String& path)
{
    if (const auto exact = table.find (path); exact != table.end())
        return exact;

    auto best = table.end();
    int bestLength = -1;
    for (auto entry = table.begin(); entry != table.end(); ++entry)
    {
        if (! entry->first.endsWithChar ('*'))
            continue;
        const auto prefix = entry->first.dropLastCharacters (1);
        if (path.startsWith (prefix) && prefix.length() > bestLength)
        {
            best = entry;
            bestLength = prefix.length();
        }
    }
    return best;
}
}

void FaultSwitches::set (const juce::String& pathPattern, const Fault& fault)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        faults[pathPattern] = fault;
    }
    // Putting another fault in a stall's place ends the stall too, so waiters have to look again.
    // The lock is released first so that they can take it at once.
    changed.notify_all();
}

void FaultSwitches::setSpeedLimit (const juce::String& pathPattern, int bytesPerSecond)
{
    const std::lock_guard<std::mutex> guard (lock);
    speedLimits[pathPattern] = bytesPerSecond;
}

void FaultSwitches::setIgnoresRanges (const juce::String& pathPattern)
{
    const std::lock_guard<std::mutex> guard (lock);
    wholeOnly[pathPattern] = true;
}

void FaultSwitches::clear (const juce::String& pathPattern)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        faults.erase (pathPattern);
        speedLimits.erase (pathPattern);
        wholeOnly.erase (pathPattern);
    }
    changed.notify_all();
}

void FaultSwitches::clearAll()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        faults.clear();
        speedLimits.clear();
        wholeOnly.clear();
    }
    changed.notify_all();
}

Fault FaultSwitches::take (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = findPattern (faults, path);
    if (found == faults.end())
        return {};

    // A copy, because erasing the entry below invalidates the iterator. With times 2, the first
    // request leaves 1 behind and the second removes the switch.
    auto fault = found->second;
    if (fault.kind == Fault::Kind::cut || fault.kind == Fault::Kind::shortRange)
    {
        // Counted under the lock, so concurrent requests never share one use.
        if (fault.times <= 1)
            faults.erase (found);
        else
            faults[found->first].times = fault.times - 1;
    }
    return fault;
}

Fault FaultSwitches::find (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return findLocked (path);
}

// The caller must hold the lock. waitWhileStalled uses this instead of find, which would lock the
// same non-recursive mutex again.
Fault FaultSwitches::findLocked (const juce::String& path) const
{
    const auto found = findPattern (faults, path);
    return found != faults.end() ? found->second : Fault();
}

bool FaultSwitches::ignoresRanges (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return findPattern (wholeOnly, path) != wholeOnly.end();
}

int FaultSwitches::findSpeedLimit (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = findPattern (speedLimits, path);
    return found != speedLimits.end() ? found->second : 0;
}

void FaultSwitches::waitWhileStalled (const juce::String& path, int seconds)
{
    const auto limit = std::chrono::seconds (juce::jlimit (0, longestStallSeconds, seconds));
    std::unique_lock<std::mutex> guard (lock);
    // The condition is tested before waiting, so a path without a stall returns at once, as does a
    // negative time, clamped to 0.
    changed.wait_for (guard, limit, [&] { return isReleased || findLocked (path).kind != Fault::Kind::stall; });
}

bool FaultSwitches::sleepUntil (std::chrono::steady_clock::time_point until)
{
    // Waiting on the condition lets go of the lock, so switches change meanwhile.
    std::unique_lock<std::mutex> guard (lock);
    // The wait returns the condition's last value: false after the full sleep, which becomes true
    // here.
    return ! changed.wait_until (guard, until, [this] { return isReleased; });
}

void FaultSwitches::release()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Nothing sets this back, so a stall switched on later ends at once as well.
        isReleased = true;
        faults.clear();
        speedLimits.clear();
    }
    changed.notify_all();
}
