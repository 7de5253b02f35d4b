/*
 * Keeps a tally per request path, shared between the map and the replies that add to it. The mutex
 * guards the map, while the atomic counters let a reply add bytes without taking it.
 */
#include "ServedCounts.h"

std::shared_ptr<ServedCounts::Tally> ServedCounts::countRequest (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (lock);
    auto& tally = tallies[path];
    if (tally == nullptr)
        tally = std::make_shared<Tally>();
    ++tally->requests;
    return tally;
}

std::pair<std::uint64_t, std::uint64_t> ServedCounts::find (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = tallies.find (path);
    if (found == tallies.end())
        return { 0, 0 };
    return { found->second->requests.load(), found->second->bytes.load() };
}

void ServedCounts::clearAll()
{
    const std::lock_guard<std::mutex> guard (lock);
    tallies.clear();
}
