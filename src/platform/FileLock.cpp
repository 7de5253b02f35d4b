#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace
{
/** True when `descriptor` is still the file at `path`: a holder that deleted the file after
    we opened it leaves us holding a file nobody else will ever open. */
bool isStillNamed (int descriptor, const char* path)
{
    struct stat opened = {}, named = {};
    return ::fstat (descriptor, &opened) == 0 && ::lstat (path, &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}
}

std::optional<FileLock> FileLock::tryToTake (const juce::File& lockFile)
{
    const auto path = lockFile.getFullPathName().toStdString();

    // A few rounds at most: each one that fails lost a race with a holder deleting the file.
    for (int round = 0; round < 8; ++round)
    {
        // Close-on-exec: a program the Hub starts must not keep the lock after the Hub ends.
        const int descriptor = ::open (path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return std::nullopt;

        if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            ::close (descriptor);
            return std::nullopt;
        }

        if (isStillNamed (descriptor, path.c_str()))
            return FileLock (descriptor, lockFile);
        ::close (descriptor);
    }
    return std::nullopt;
}

FileLock::FileLock (FileLock&& other) noexcept
    : descriptor (std::exchange (other.descriptor, -1)), file (std::move (other.file))
{
}

FileLock& FileLock::operator= (FileLock&& other) noexcept
{
    if (this != &other)
    {
        release();
        descriptor = std::exchange (other.descriptor, -1);
        file = std::move (other.file);
    }
    return *this;
}

FileLock::~FileLock()
{
    release();
}

void FileLock::releaseAndDelete()
{
    if (descriptor >= 0)
        ::unlink (file.getFullPathName().toRawUTF8());
    release();
}

void FileLock::release()
{
    // Closing the only descriptor of the open file lets go of the lock.
    if (descriptor >= 0)
        ::close (std::exchange (descriptor, -1));
}
