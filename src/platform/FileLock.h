#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** An advisory lock (flock) on a lock file, held for as long as this object lives. Anyone who
    asks for the same file meanwhile, in another process or in this one, is refused; the
    system lets go by itself when the process ends, however it ends, so a Hub that dies
    leaves nothing locked. The lock guards nothing by itself: only code that asks here
    keeps out. */
class FileLock
{
public:
    /** Takes the lock on `lockFile` (made with mode 0600 when it is missing) without
        waiting; nothing when someone else holds it or the file can't be made. */
    static std::optional<FileLock> tryToTake (const juce::File& lockFile);

    FileLock (FileLock&& other) noexcept;
    FileLock& operator= (FileLock&& other) noexcept;
    ~FileLock();

    /** Deletes the lock file while still holding it, then lets go. Whoever opened the file
        just before finds it gone once they get the lock, and starts again with a new one. */
    void releaseAndDelete();

private:
    FileLock (int openDescriptor, const juce::File& lockFile) : descriptor (openDescriptor), file (lockFile) {}
    void release();

    int descriptor = -1;
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE (FileLock)
};
