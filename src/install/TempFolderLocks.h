#pragma once

#include "install/StopSignal.h"
#include "platform/FileLock.h"

#include <functional>

/** Who uses what in the Hub's temp folder. Several Hubs may run on one temp folder at once
    (and one Hub may run a job beside its own update), so whoever uses an entry there holds
    it for as long as it does: a job each product's work folder until its changes are made,
    the apply step its job file, the Hub's update its own folder. An entry is held through
    an advisory lock on a hidden lock file beside it, ".NAME.lock", where NAME is a folder's
    name or a file's name without its extension (so a job file and its result share one).
    The clean-up removes only what it can hold itself. */
namespace TempFolderLocks
{
/** The name `entry` (in the temp folder) is held by. */
juce::String holdNameOf (const juce::File& entry);

/** True for the lock files themselves. */
bool isLockFile (const juce::File& entry);

/** Holds `holdName` in `tempFolder` (made private when missing) without waiting; nothing
    when someone else holds it. */
std::optional<FileLock> tryToHold (const juce::File& tempFolder, const juce::String& holdName);

/** Holds `holdName`, waiting while someone else does (`onWaiting`, which may be empty, is
    told once when it has to wait); nothing once `stop` (which may be null) is raised or
    the lock file can't be made. Between looks it waits on `stop`. */
std::optional<FileLock> hold (const juce::File& tempFolder, const juce::String& holdName, const StopSignal* stop,
                              const std::function<void()>& onWaiting);
}
