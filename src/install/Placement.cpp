/*
 * Puts a copy of a product in place so that the finished folder appears under its real name in one
 * step. The copy is built and finished under a temporary name beside the target, then exchanged
 * with the old product or renamed in. An empty return means success; otherwise the text is for the
 * user.
 */
#include "install/Placement.h"

namespace Placement
{
juce::File childOf (const juce::File& folder, const juce::String& checkedName)
{
    // The name is joined on as it stands, so callers must have checked it first.
    return juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + "/" + checkedName);
}

juce::String placeCopy (const TrustedSource& source, const juce::String& from, const juce::File& target,
                        const juce::String& displayName, const juce::String& copyError,
                        const std::function<void (const juce::File& staged)>& finishStaged, const FileCalls& calls)
{
    // Both names are siblings of the target: "A.vst3" gives "A.vst3.installing" and
    // "A.vst3.removing".
    const auto staging = childOf (target.getParentDirectory(), target.getFileName() + ".installing");
    const auto takenAway = childOf (target.getParentDirectory(), target.getFileName() + ".removing");
    const auto inUse = displayName + " is in use. Close it (or your music software) and try again";

    // What an earlier step stopped part way left beside the product.
    for (const auto& leftover : { staging, takenAway })
        if (FileSystem::entryExists (leftover))
            calls.remove (leftover);

    if (! source.copyFolder (from, staging))
    {
        calls.remove (staging);
        return copyError;
    }

    // Runs before the swap, so whatever it adds arrives together with the product.
    if (finishStaged)
        finishStaged (staging);

    if (FileSystem::entryExists (target))
    {
        const auto swapped = calls.exchange (staging, target);
        if (swapped == FileSystem::ExchangeOutcome::exchanged)
        {
            // After the exchange the staging name holds the old product, so this deletes that, not
            // the new copy.
            calls.remove (staging);
            return {};
        }

        if (swapped == FileSystem::ExchangeOutcome::failed)
        {
            calls.remove (staging);
            return inUse;
        }

        // Where the file system can't swap, the old one is taken away just before the copy
        // is renamed in.
        if (! calls.rename (target, takenAway))
        {
            calls.remove (staging);
            return inUse;
        }
        calls.remove (takenAway);
    }

    if (calls.rename (staging, target))
        return {};

    calls.remove (staging);
    return copyError;
}
}
