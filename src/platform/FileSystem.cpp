#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace FileSystem
{
namespace
{
    /** The mode of a copy the administrator places for every user: the source's execute
        bits, readable by all, writable only by its owner, never set-id or sticky (a package
        must not become a privileged program or a place another user may change). */
    mode_t placedMode (mode_t sourceMode, bool isFolder)
    {
        return (sourceMode & 0755) | (isFolder ? 0755 : 0644);
    }

    std::string pathOf (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }

    /** Closes a descriptor when it goes out of scope. */
    struct Descriptor
    {
        explicit Descriptor (int newDescriptor) : value (newDescriptor) {}
        ~Descriptor()
        {
            if (value >= 0) ::close (value);
        }
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;
        int value;
    };

    bool writeAll (int descriptor, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            const auto written = ::write (descriptor, bytes, size);

            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;

            bytes += written;
            size -= (size_t) written;
        }

        return true;
    }

    /** Copies the rest of one open regular file into another. The kernel copies between the
        two files itself where it can, which spares a trip of every byte through this
        process; where it can't (another file system on an older kernel, a file system
        without support), plain reads and writes carry on from where it stopped. The kernel
        call's end is confirmed by a read, because some file systems report an early end. */
    bool copyContents (int source, int target)
    {
        for (;;)
        {
            const auto copied = ::copy_file_range (source, nullptr, target, nullptr, (size_t) 1 << 30, 0);

            if (copied > 0)
                continue;
            if (copied == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
                break;
            return false;
        }

        char buffer[65536];

        for (;;)
        {
            const auto count = ::read (source, buffer, sizeof (buffer));

            if (count < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (count < 0)
                return false;
            if (count == 0)
                return true;
            if (! writeAll (target, buffer, (size_t) count))
                return false;
        }
    }

    /** What a copy wrote, flushed to the disk before the copy counts as done, so a power cut
        after it is renamed into place can't leave empty files or missing entries there. Each
        file starts on its way to the disk as soon as it is written and the copy waits for
        them together at its end, rather than for each one before it writes the next. */
    class Flushes
    {
    public:
        Flushes() = default;
        Flushes (const Flushes&) = delete;
        Flushes& operator= (const Flushes&) = delete;

        ~Flushes()
        {
            for (const auto descriptor : waiting)
                ::close (descriptor);
        }

        /** Takes over `descriptor`, a copied file (whose data starts out now) or a copied
            folder, to flush by the end. */
        void add (int descriptor, bool isFile)
        {
            if (isFile)
                ::sync_file_range (descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
            waiting.push_back (descriptor);
            // Not too many open at once: a large app holds thousands of files.
            if (waiting.size() >= maxWaiting)
                flushAll();
        }

        /** Waits until everything added is on the disk; false when any of it failed. */
        bool flushAll()
        {
            for (const auto descriptor : waiting)
            {
                hasFailed = hasFailed || ::fsync (descriptor) != 0;
                ::close (descriptor);
            }
            waiting.clear();
            return ! hasFailed;
        }

    private:
        static constexpr size_t maxWaiting = 256;
        std::vector<int> waiting;
        bool hasFailed = false;
    };

    /** Copies the entry `name` inside the folder open as `folderDescriptor`. Every step opens relative to an already open folder and never follows
        a link, so swapping a folder for a link during the copy cannot redirect it. */
    bool copyEntryAt (int folderDescriptor, const std::string& name, const std::string& to, Flushes& flushes);

    bool copyRegularFileAt (int folderDescriptor, const std::string& name, const std::string& to, Flushes& flushes)
    {
        // Non-blocking, so a pipe put in a file's place cannot stall the copy; fstat then refuses it.
        const Descriptor source (::openat (folderDescriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info = {};

        if (source.value < 0 || ::fstat (source.value, &info) != 0 || ! S_ISREG (info.st_mode))
            return false;

        Descriptor target (::open (to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (target.value < 0 || ! copyContents (source.value, target.value))
            return false;

        // Set after writing, so the file is never open to others while it is incomplete.
        if (::fchmod (target.value, placedMode (info.st_mode, false)) != 0)
            return false;
        flushes.add (std::exchange (target.value, -1), true);
        return true;
    }

    bool copySymbolicLinkAt (int folderDescriptor, const std::string& name, const std::string& to)
    {
        std::string target (PATH_MAX, '\0');
        const auto length = ::readlinkat (folderDescriptor, name.c_str(), target.data(), target.size());

        if (length < 0 || (size_t) length >= target.size())
            return false;

        target.resize ((size_t) length);
        return ::symlink (target.c_str(), to.c_str()) == 0;
    }

    /** Copies the folder open as `sourceDescriptor` (which this takes over) to `to`. */
    bool copyOpenFolder (int sourceDescriptor, const std::string& to, Flushes& flushes)
    {
        struct stat info = {};

        if (::fstat (sourceDescriptor, &info) != 0 || ! S_ISDIR (info.st_mode)
            || ::mkdir (to.c_str(), 0700) != 0)  // private while it fills; the real mode comes last
        {
            ::close (sourceDescriptor);
            return false;
        }

        // The whole list first: a folder that can't be read to its end is a failed copy,
        // never a copy with entries missing.
        const Descriptor source (sourceDescriptor);
        const auto names = namesInOpenFolder (source.value);
        if (! names.has_value())
            return false;

        for (const auto& name : *names)
            if (! copyEntryAt (source.value, name, to + "/" + name, flushes))
                return false;

        if (::chmod (to.c_str(), placedMode (info.st_mode, true)) != 0)
            return false;

        // The folder's entries are flushed too, for the same reason as the files.
        const auto copied = ::open (to.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (copied < 0)
            return false;
        flushes.add (copied, false);
        return true;
    }

    bool copyEntryAt (int folderDescriptor, const std::string& name, const std::string& to, Flushes& flushes)
    {
        struct stat info = {};

        if (::fstatat (folderDescriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return false;

        if (S_ISLNK (info.st_mode))
            return copySymbolicLinkAt (folderDescriptor, name, to);
        if (S_ISREG (info.st_mode))
            return copyRegularFileAt (folderDescriptor, name, to, flushes);
        if (! S_ISDIR (info.st_mode))
            return false;

        const auto folder = ::openat (folderDescriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        return folder >= 0 && copyOpenFolder (folder, to, flushes);
    }

    juce::StringArray parentParts (const juce::StringArray& parts)
    {
        juce::StringArray parents (parts);
        parents.remove (parents.size() - 1);
        return parents;
    }

    /** True when a folder above the private folder leaves it to its owner: it belongs to the
        administrator or to `ownerId`, and others may not write in it, unless it is sticky
        (like /tmp), where they may not rename or remove what isn't theirs. */
    bool keepsItsChildren (const struct stat& info, juce::uint32 ownerId)
    {
        const auto ownedSafely = info.st_uid == 0 || info.st_uid == (uid_t) ownerId;
        const auto othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0;
        return S_ISDIR (info.st_mode) && ownedSafely && ! othersMayWrite;
    }

    /** Opens `folder` itself (not a link) when it is a directory of `ownerId` with mode 0700
        that nobody else can swap for another: every folder above it passes keepsItsChildren.
        Links above it are resolved first and the real folders are what gets checked, each
        opened by handle from the root without following anything. -1 when a check fails. */
    int openPrivateFolder (const juce::File& folder, juce::uint32 ownerId)
    {
        const auto name = folder.getFileName().toStdString();
        char* resolved = ::realpath (pathOf (folder.getParentDirectory()).c_str(), nullptr);
        if (resolved == nullptr || name.empty() || name == "." || name == "..")
        {
            std::free (resolved);
            return -1;
        }

        auto parts = juce::StringArray::fromTokens (juce::String::fromUTF8 (resolved), "/", {});
        std::free (resolved);
        parts.removeEmptyStrings();
        parts.add (juce::String::fromUTF8 (name.c_str()));

        auto current = ::open ("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info = {};

        for (int i = 0; current >= 0; ++i)
        {
            const auto isPrivateFolder = i == parts.size();
            const auto passes = ::fstat (current, &info) == 0
                             && (isPrivateFolder ? info.st_uid == (uid_t) ownerId && (info.st_mode & 07777) == 0700
                                                 : keepsItsChildren (info, ownerId));
            if (! passes)
                break;
            if (isPrivateFolder)
                return current;

            const auto next = ::openat (current, parts[i].toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close (current);
            current = next;
        }

        if (current >= 0)
            ::close (current);
        return -1;
    }

    /** Opens the private folder (see openPrivateFolder), then each of `parts` below it as a
        real folder. -1 when any step fails. */
    int openInsidePrivateFolder (const juce::File& folder, juce::uint32 ownerId, const juce::StringArray& parts)
    {
        auto current = openPrivateFolder (folder, ownerId);

        for (const auto& part : parts)
        {
            if (current < 0)
                return -1;

            const auto next = ::openat (current, part.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close (current);
            current = next;
        }

        return current;
    }
}

void flushFolder (const juce::File& folder)
{
    const Descriptor descriptor (::open (pathOf (folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.value >= 0)
        ::fsync (descriptor.value);
}

bool entryExists (const juce::File& path)
{
    struct stat info = {};
    return path != juce::File() && ::lstat (pathOf (path).c_str(), &info) == 0;
}

bool isSameFile (const juce::File& first, const juce::File& second)
{
    struct stat firstInfo = {}, secondInfo = {};
    return first != juce::File() && second != juce::File()
        && ::stat (pathOf (first).c_str(), &firstInfo) == 0 && ::stat (pathOf (second).c_str(), &secondInfo) == 0
        && firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
}

bool renameEntry (const juce::File& from, const juce::File& to)
{
    if (entryExists (to))
        return false;

    return ::rename (pathOf (from).c_str(), pathOf (to).c_str()) == 0;
}

ExchangeOutcome exchangeEntries (const juce::File& first, const juce::File& second)
{
    if (::renameat2 (AT_FDCWD, pathOf (first).c_str(), AT_FDCWD, pathOf (second).c_str(), RENAME_EXCHANGE) == 0)
    {
        flushFolder (first.getParentDirectory());
        if (second.getParentDirectory() != first.getParentDirectory())
            flushFolder (second.getParentDirectory());
        return ExchangeOutcome::exchanged;
    }
    return errno == EINVAL || errno == ENOSYS ? ExchangeOutcome::notSupported : ExchangeOutcome::failed;
}

bool isFolderInsidePrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId, const juce::StringArray& parts)
{
    const auto descriptor = openInsidePrivateFolder (privateFolder, ownerId, parts);

    if (descriptor < 0)
        return false;

    ::close (descriptor);
    return true;
}

std::optional<std::vector<std::string>> namesInOpenFolder (int folderDescriptor)
{
    // A reader of its own, so the caller's descriptor stays open and at its place.
    const auto duplicate = ::openat (folderDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = duplicate >= 0 ? ::fdopendir (duplicate) : nullptr;
    if (folder == nullptr)
    {
        if (duplicate >= 0)
            ::close (duplicate);
        return std::nullopt;
    }

    std::vector<std::string> names;
    int error = 0;
    for (;;)
    {
        errno = 0;
        const auto* item = ::readdir (folder);
        if (item == nullptr)
        {
            error = errno;
            break;
        }
        if (const std::string name (item->d_name); name != "." && name != "..")
            names.push_back (name);
    }

    // A folder removed while it was read reads as empty, or as a part, without an error.
    struct stat info = {};
    const bool isGone = ::fstat (::dirfd (folder), &info) != 0 || info.st_nlink == 0;
    ::closedir (folder);
    if (error != 0 || isGone)
        return std::nullopt;
    return names;
}

bool copyOutOfPrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId, const juce::StringArray& parts,
                             const juce::File& to)
{
    if (parts.isEmpty() || to == juce::File() || entryExists (to))
        return false;

    const auto descriptor = openInsidePrivateFolder (privateFolder, ownerId, parts);
    Flushes flushes;
    return descriptor >= 0 && copyOpenFolder (descriptor, pathOf (to), flushes) && flushes.flushAll();
}

std::optional<juce::MemoryBlock> readFileInsidePrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId,
                                                              const juce::StringArray& parts, size_t maximumSize)
{
    if (parts.isEmpty())
        return std::nullopt;

    const Descriptor folder (openInsidePrivateFolder (privateFolder, ownerId, parentParts (parts)));
    if (folder.value < 0)
        return std::nullopt;

    const Descriptor file (::openat (folder.value, parts[parts.size() - 1].toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};

    if (file.value < 0 || ::fstat (file.value, &info) != 0 || ! S_ISREG (info.st_mode) || (size_t) info.st_size > maximumSize)
        return std::nullopt;

    juce::MemoryBlock bytes;
    char buffer[65536];

    for (;;)
    {
        const auto count = ::read (file.value, buffer, sizeof (buffer));

        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || bytes.getSize() + (size_t) count > maximumSize)
            return std::nullopt;
        if (count == 0)
            return bytes;

        bytes.append (buffer, (size_t) count);
    }
}

bool writeFileInsidePrivateFolder (const juce::File& privateFolder, juce::uint32 ownerId,
                                   const juce::StringArray& parts, const juce::MemoryBlock& bytes)
{
    if (parts.isEmpty())
        return false;

    const Descriptor folder (openInsidePrivateFolder (privateFolder, ownerId, parentParts (parts)));
    if (folder.value < 0)
        return false;

    // Whatever is at the name goes first (a link included, never what it points to), and
    // the new file must be the one created here.
    const auto* name = parts[parts.size() - 1].toRawUTF8();
    if (::unlinkat (folder.value, name, 0) != 0 && errno != ENOENT)
        return false;

    const Descriptor file (::openat (folder.value, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.value < 0 || ! writeAll (file.value, bytes.getData(), bytes.getSize()))
        return false;

    // The folder's owner reads and deletes the file afterwards; failing to hand it over
    // (as an ordinary user) changes nothing.
    (void) ::fchown (file.value, (uid_t) ownerId, (gid_t) -1);
    return true;
}

bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return replaceFileAtomically (file, bytes, 0644);
}

bool replaceFileAtomically (const juce::File& file, const juce::MemoryBlock& bytes, int mode)
{
    const auto folder = file.getParentDirectory();
    auto temporary = pathOf (folder) + "/." + file.getFileName().toStdString() + ".XXXXXX";

    const Descriptor descriptor (::mkostemp (temporary.data(), O_CLOEXEC));
    if (descriptor.value < 0)
        return false;

    const auto isWritten = writeAll (descriptor.value, bytes.getData(), bytes.getSize())
                        && ::fchmod (descriptor.value, (mode_t) (mode & 07777)) == 0
                        && ::fsync (descriptor.value) == 0;

    if (! isWritten || ::rename (temporary.c_str(), pathOf (file).c_str()) != 0)
    {
        ::unlink (temporary.c_str());
        return false;
    }

    flushFolder (folder);
    return true;
}

bool replaceFileAtomically (const juce::File& file, const juce::String& utf8Text)
{
    const auto* text = utf8Text.toRawUTF8();
    return replaceFileAtomically (file, juce::MemoryBlock (text, std::strlen (text)));
}

juce::File writeCopyBeside (const juce::File& source, const juce::File& target, int mode)
{
    const auto folder = target.getParentDirectory();
    auto temporary = pathOf (folder) + "/." + target.getFileName().toStdString() + ".XXXXXX";

    // Non-blocking, so a pipe in the source's place cannot stall the copy; fstat then refuses it.
    const Descriptor input (::open (pathOf (source).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};
    if (input.value < 0 || ::fstat (input.value, &info) != 0 || ! S_ISREG (info.st_mode))
        return {};

    const Descriptor output (::mkostemp (temporary.data(), O_CLOEXEC));
    if (output.value < 0)
        return {};

    // The mode comes after the last byte, so the copy is never a runnable half program.
    const auto isWhole = copyContents (input.value, output.value)
                      && ::fchmod (output.value, (mode_t) (mode & 07777)) == 0
                      && ::fsync (output.value) == 0;

    if (! isWhole)
    {
        ::unlink (temporary.c_str());
        return {};
    }

    return juce::File (juce::String::fromUTF8 (temporary.c_str()));
}

bool renameOver (const juce::File& from, const juce::File& to)
{
    if (from == juce::File() || to == juce::File() || ::rename (pathOf (from).c_str(), pathOf (to).c_str()) != 0)
        return false;

    flushFolder (to.getParentDirectory());
    return true;
}

bool createPrivateFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return false;
    if (folder.isDirectory())
        return true;

    const auto parent = folder.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory())
        return false;

    // Another process may make it at the same moment; what counts is that it is there.
    return ::mkdir (pathOf (folder).c_str(), 0700) == 0 || folder.isDirectory();
}

std::optional<juce::int64> freeBytesAt (const juce::File& folder)
{
    struct statvfs info {};
    if (statvfs (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
    return (juce::int64) info.f_bavail * (juce::int64) info.f_frsize;
}
}
