/*
 * Keeps whole replies in a map guarded by one mutex. Each reply is an immutable shared string, so
 * set and clearAll only drop the map's own reference while a caller of find keeps its copy alive.
 */
#include "StandInFiles.h"

void StandInFiles::set (const juce::String& path, const juce::MemoryBlock& bytes)
{
    // Copied before the lock is taken, so large bytes don't hold up find.
    auto stored = std::make_shared<const std::string> (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const std::lock_guard<std::mutex> guard (lock);
    files[path] = std::move (stored);
}

std::shared_ptr<const std::string> StandInFiles::find (const juce::String& path) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = files.find (path);
    return found != files.end() ? found->second : nullptr;
}

void StandInFiles::clearAll()
{
    const std::lock_guard<std::mutex> guard (lock);
    files.clear();
}
