#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

/** Bytes the server answers a path with instead of a file under its root, held in memory:
    the broken packages tests ask for. Safe to use from any thread. */
class StandInFiles final
{
public:
    StandInFiles() = default;

    void set (const juce::String& path, const juce::MemoryBlock& bytes);

    /** The bytes for exactly this path, or nullptr when none are set. The pointer stays valid
        after the path is changed or cleared, so a reply in progress can keep sending them. */
    std::shared_ptr<const std::string> find (const juce::String& path) const;

    void clearAll();

private:
    mutable std::mutex lock;
    std::map<juce::String, std::shared_ptr<const std::string>> files;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandInFiles)
};
