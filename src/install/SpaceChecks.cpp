/*
 * Compares what is to be written with the free space of each destination, and measures how much a
 * file or folder holds. The free space comes through a callback, so the adding up doesn't depend
 * on a real disk.
 */
#include "install/SpaceChecks.h"

#include "install/JobTexts.h"
#include "platform/FileModes.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace SpaceChecks
{
std::optional<juce::int64> freeBytesOnDisk (const juce::File& folder)
{
    auto existing = folder;
    // Climbs until a folder exists; the root is its own parent, which ends the loop.
    while (! existing.isDirectory() && existing.getParentDirectory() != existing)
        existing = existing.getParentDirectory();
    return FileSystem::freeBytesAt (existing);
}

juce::String shortageFor (const std::vector<Need>& needs, const FreeBytes& freeBytes)
{
    std::vector<juce::File> folders;
    for (const auto& need : needs)
        if (std::find (folders.begin(), folders.end(), need.folder) == folders.end())
            folders.push_back (need.folder);

    for (const auto& folder : folders)
    {
        juce::int64 needed = 0;
        juce::StringArray names;
        for (const auto& need : needs)
        {
            // Needs without a positive size neither count nor get named in the message.
            if (need.folder != folder || need.bytes <= 0)
                continue;
            needed += need.bytes;
            names.add (need.name);
        }

        const auto free = needed > 0 ? freeBytes (folder) : std::nullopt;
        // An exact fit passes: needs of 3 and 4 bytes fail with 6 free, but not with 7.
        if (free.has_value() && needed > *free)
            return JobTexts::notEnoughSpace (folder.getFullPathName(), names, needed, *free);
    }
    return {};
}

juce::int64 contentSize (const juce::File& place)
{
    // Links are tested first because isDirectory follows them; a link to a folder gives 0.
    if (FileModes::isSymbolicLink (place) || ! place.isDirectory())
        return place.existsAsFile() ? place.getSize() : 0;

    juce::int64 total = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (place, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        total += entry.getFileSize();
    return total;
}
}
