#include "FaultSwitches.h"

#include <chrono>

void FaultSwitches::set (const juce::String& pathPattern, const Fault& fault)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        faults[pathPattern] = fault;
    }
    changed.notify_all();
}

void FaultSwitches::clear (const juce::String& pathPattern)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        faults.erase (pathPattern);
    }
    changed.notify_all();
}

void FaultSwitches::clearAll()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        faults.clear();
    }
    changed.notify_all();
}

Fault FaultSwitches::find (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return findLocked (path);
}

Fault FaultSwitches::findLocked (const juce::String& path) const
{
    if (const auto exact = faults.find (path); exact != faults.end())
        return exact->second;

    const Fault* best = nullptr;
    int bestLength = -1;
    for (const auto& [pattern, fault] : faults)
    {
        if (! pattern.endsWithChar ('*'))
            continue;
        const auto prefix = pattern.dropLastCharacters (1);
        if (path.startsWith (prefix) && prefix.length() > bestLength)
        {
            best = &fault;
            bestLength = prefix.length();
        }
    }
    return best != nullptr ? *best : Fault();
}

void FaultSwitches::waitWhileStalled (const juce::String& path, int seconds)
{
    const auto limit = std::chrono::seconds (juce::jlimit (0, longestStallSeconds, seconds));
    std::unique_lock<std::mutex> guard (lock);
    changed.wait_for (guard, limit, [&] { return isReleased || findLocked (path).kind != Fault::Kind::stall; });
}

void FaultSwitches::release()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        isReleased = true;
        faults.clear();
    }
    changed.notify_all();
}
