#include "install/TempFolderLocks.h"

#include "platform/FileModes.h"
#include "platform/FileSystem.h"

namespace TempFolderLocks
{
namespace
{
    constexpr int waitStepMs = 100;

    juce::File lockFileFor (const juce::File& tempFolder, const juce::String& holdName)
    {
        return tempFolder.getChildFile ("." + holdName + ".lock");
    }

    /** Holds it now, or says why not: someone holds it, or the lock file can't be made. */
    enum class Attempt
    {
        held,
        taken,
        failed
    };

    Attempt attempt (const juce::File& tempFolder, const juce::String& holdName, std::optional<FileLock>& lock)
    {
        // Another Hub's clean-up may remove the empty temp folder at any moment: make it again.
        for (int round = 0; round < 3; ++round)
        {
            if (! FileSystem::createPrivateFolder (tempFolder))
                return Attempt::failed;
            const auto lockFile = lockFileFor (tempFolder, holdName);
            lock = FileLock::tryToTake (lockFile);
            if (lock.has_value())
                return Attempt::held;
            // A lock file that is there and still refused is someone else's lock.
            if (lockFile.existsAsFile() && ! FileModes::isSymbolicLink (lockFile))
                return Attempt::taken;
        }
        return Attempt::failed;
    }
}

juce::String holdNameOf (const juce::File& entry)
{
    const bool isFolder = entry.isDirectory() && ! FileModes::isSymbolicLink (entry);
    return isFolder ? entry.getFileName() : entry.getFileNameWithoutExtension();
}

bool isLockFile (const juce::File& entry)
{
    const auto name = entry.getFileName();
    return name.startsWithChar ('.') && name.endsWith (".lock") && name.length() > 6;
}

std::optional<FileLock> tryToHold (const juce::File& tempFolder, const juce::String& holdName)
{
    std::optional<FileLock> lock;
    attempt (tempFolder, holdName, lock);
    return lock;
}

std::optional<FileLock> hold (const juce::File& tempFolder, const juce::String& holdName, const StopSignal* stop,
                              const std::function<void()>& onWaiting)
{
    bool hasSaid = false;
    for (;;)
    {
        if (StopSignals::isRaised (stop))
            return std::nullopt;

        std::optional<FileLock> lock;
        const auto outcome = attempt (tempFolder, holdName, lock);
        if (outcome != Attempt::taken)
            return lock;

        if (! std::exchange (hasSaid, true) && onWaiting)
            onWaiting();
        // The other holder lets go without a word to us, so this looks again now and then.
        if (StopSignals::pause (stop, waitStepMs))
            return std::nullopt;
    }
}
}
