#include "install/apply/Placement.h"

namespace Placement
{
juce::File childOf (const juce::File& folder, const juce::String& checkedName)
{
    return juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + "/" + checkedName);
}

namespace
{
    juce::File besideTarget (const juce::File& target, const char* suffix)
    {
        return childOf (target.getParentDirectory(), target.getFileName() + suffix);
    }
}

juce::File previousOf (const juce::File& target)
{
    return besideTarget (target, ".previous");
}

void recoverLeftovers (const juce::File& target, const FileCalls& calls)
{
    // The old copy waits under its own name only while the new one is renamed in: where
    // the new one never arrived, the old one comes back; where it did, the old one goes.
    const auto previous = previousOf (target);
    if (FileSystem::entryExists (previous))
    {
        if (FileSystem::entryExists (target))
            calls.remove (previous);
        else if (calls.rename (previous, target))
            FileSystem::flushFolder (target.getParentDirectory());
        // One that can't go back stays where it is: it is the only copy there is.
    }

    for (const auto& leftover : { besideTarget (target, ".installing"), besideTarget (target, ".removing") })
        if (FileSystem::entryExists (leftover))
            calls.remove (leftover);
}

juce::String placeCopy (const TrustedSource& source, const juce::String& from, const juce::File& target,
                        const juce::String& displayName, const juce::String& copyError,
                        const std::function<void (const juce::File& staged)>& finishStaged, const FileCalls& calls)
{
    const auto staging = besideTarget (target, ".installing");
    const auto inUse = displayName + " is in use. Close it (or your music software) and try again";

    recoverLeftovers (target, calls);

    if (! source.copyFolder (from, staging))
    {
        calls.remove (staging);
        return copyError;
    }

    if (finishStaged)
        finishStaged (staging);

    if (FileSystem::entryExists (target))
    {
        const auto swapped = calls.exchange (staging, target);
        if (swapped == FileSystem::ExchangeOutcome::exchanged)
        {
            calls.remove (staging);
            return {};
        }

        if (swapped == FileSystem::ExchangeOutcome::failed)
        {
            calls.remove (staging);
            return inUse;
        }

        // Where the file system can't swap, the old one steps aside under a name of its own,
        // the new one is renamed in, and only then does the old one go. A step stopped in
        // between leaves the old one whole beside the place, where the next one brings it
        // back (recoverLeftovers).
        const auto previous = previousOf (target);
        if (! calls.rename (target, previous))
        {
            calls.remove (staging);
            return inUse;
        }

        if (! calls.rename (staging, target))
        {
            (void) calls.rename (previous, target);
            calls.remove (staging);
            return copyError;
        }

        FileSystem::flushFolder (target.getParentDirectory());
        calls.remove (previous);
        return {};
    }

    if (calls.rename (staging, target))
        return {};

    calls.remove (staging);
    return copyError;
}
}
