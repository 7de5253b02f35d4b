#include "install/unpack/ZipUnpack.h"

#include "install/LanePool.h"
#include "install/unpack/ZipLinks.h"
#include "platform/FileModes.h"
#include "platform/OutsideText.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
/** The permission bits a Unix zip tool keeps in the upper half of the external
    attributes; 0 when the zip was made where there are none. */
int storedPermissions (const juce::ZipFile::ZipEntry& entry)
{
    // Set-user, set-group and sticky bits are left out: the elevated step copies these
    // files as root, and a package must not hand out privileges that way.
    return (int) ((entry.externalFileAttributes >> 16) & 0777);
}

/** The longest link target a path can have here (PATH_MAX). */
constexpr juce::int64 longestLinkTarget = 4096;

bool isFolderEntry (const juce::String& name)
{
    return name.endsWithChar ('/') || name.endsWithChar ('\\');
}

/** Files at least this large are inflated side by side. */
constexpr juce::int64 largeFileBytes = 1 << 20;

juce::String pathOf (const juce::ZipFile::ZipEntry& entry)
{
    return entry.filename.replaceCharacter ('\\', '/');
}

juce::File targetOf (const juce::ZipFile::ZipEntry& entry, const juce::File& targetFolder)
{
    return targetFolder.getChildFile (pathOf (entry));
}

bool isPlainFile (const juce::ZipFile::ZipEntry& entry)
{
    const auto path = pathOf (entry);
    return path.isNotEmpty() && ! isFolderEntry (path) && ! entry.isSymbolicLink;
}

bool hasUtf8Name (const juce::ZipFile::ZipEntry& entry)
{
    const auto* nameBytes = entry.filename.toRawUTF8();
    return OutsideText::isUtf8 (nameBytes, std::strlen (nameBytes));
}

/** Checks the zip's links before anything is written: see ZipLinks. Entries with names the
    unpacking refuses anyway (not UTF-8, outside the folder) are left to it. */
juce::String checkLinks (juce::ZipFile& zip, const juce::File& targetFolder)
{
    std::vector<ZipLinks::Entry> entries;

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        const auto& entry = *zip.getEntry (index);
        if (! hasUtf8Name (entry))
            continue;

        const auto target = targetOf (entry, targetFolder);
        if (! target.isAChildOf (targetFolder))
            continue;

        ZipLinks::Entry checked { entry.filename, juce::StringArray::fromTokens (target.getRelativePathFrom (targetFolder), "/", {}), entry.isSymbolicLink, {} };

        if (entry.isSymbolicLink)
        {
            // The reader reads a link's target whole, into memory of the size its stream
            // claims (for a stored entry the compressed size, for a deflated one the
            // uncompressed size).
            const std::unique_ptr<juce::InputStream> link (zip.createStreamForEntry (index));
            if (link == nullptr)
                return "Failed to open the zip file for reading";
            if (link->getTotalLength() > longestLinkTarget)
                return "A link entry is too long";

            juce::MemoryBlock bytes;
            link->readIntoMemoryBlock (bytes);
            if (! OutsideText::isUtf8 (bytes.getData(), bytes.getSize()))
                return "The link " + entry.filename + " holds a target that is not UTF-8 text";
            checked.target = bytes.toString();
        }

        entries.push_back (std::move (checked));
    }

    return ZipLinks::check (entries);
}

/** Writes one entry with the reader, then checks it came out whole and gives it its mode. */
juce::String unpackEntry (juce::ZipFile& zip, int index, const juce::File& targetFolder)
{
    const auto& entry = *zip.getEntry (index);
    const auto result = zip.uncompressEntry (index, targetFolder, juce::ZipFile::OverwriteFiles::yes,
                                             juce::ZipFile::FollowSymlinks::no);
    if (result.failed())
        return result.getErrorMessage();

    // The reader doesn't notice a write that failed part-way (a full disk) or an entry
    // whose data ends early: either way the file is shorter than the zip says.
    const auto target = targetOf (entry, targetFolder);
    if (isPlainFile (entry) && target.getSize() != entry.uncompressedSize)
        return "Failed to write to target file: " + target.getFullPathName();

    // Folders keep the default mode, so a read-only folder entry can't block the
    // entries that go into it. Changing a link's mode would change its target instead.
    const auto permissions = storedPermissions (entry);
    if (isPlainFile (entry) && permissions != 0 && ! FileModes::setMode (target, permissions))
        return "Couldn't set the permissions of " + target.getFullPathName();
    return {};
}

/** Writes the given entries on up to one lane per core, each with a reader of its own; the
    error of the earliest failing entry, as writing them in order would have given. */
juce::String unpackSideBySide (const juce::File& zipFile, const std::vector<int>& indices, const juce::File& targetFolder,
                               LanePool* lanes)
{
    std::atomic<size_t> next { 0 };
    std::mutex lock;
    std::map<int, juce::String> errors;

    const auto lane = [&] {
        juce::ZipFile zip (zipFile);
        for (auto i = next++; i < indices.size(); i = next++)
        {
            if (const auto error = unpackEntry (zip, indices[i], targetFolder); error.isNotEmpty())
            {
                const std::lock_guard<std::mutex> guard (lock);
                errors[indices[i]] = error;
            }
        }
    };

    if (lanes == nullptr)
        lane();
    else
        lanes->run ((int) juce::jmin ((size_t) juce::jmax (1, juce::SystemStats::getNumCpus()), indices.size()) - 1, lane);

    return errors.empty() ? juce::String() : errors.begin()->second;
}}

juce::String unpackZip (const juce::File& zipFile, const juce::File& targetFolder, LanePool* lanes)
{
    juce::ZipFile zip (zipFile);

    if (const auto error = checkLinks (zip, targetFolder); error.isNotEmpty())
        return error;

    // Large files are written after the rest, several at a time: inflating is what takes
    // the time, and each file inflates on its own. Everything that shapes the tree (folders,
    // links, small files) comes first, in the zip's order.
    std::vector<int> large;                   // zip indices; -1 for one replaced by a later entry
    std::map<juce::String, size_t> waiting;  // where each path's large file is in `large`

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        const auto& entry = *zip.getEntry (index);

        // The reader keeps a name's bytes as they are, and path work on a name that is not
        // UTF-8 goes wrong (looking for its parent folders never ends).
        if (! hasUtf8Name (entry))
            return "An entry's name is not UTF-8 text";

        const auto target = targetOf (entry, targetFolder);

        // A later entry of the same name replaces a large file still waiting.
        if (const auto same = waiting.find (target.getFullPathName()); same != waiting.end())
        {
            large[same->second] = -1;
            waiting.erase (same);
        }

        // The reader only deletes what `exists()`, which follows links: a dangling link left
        // by an earlier entry would be written through, to wherever it points.
        if (target.isAChildOf (targetFolder) && FileModes::isSymbolicLink (target))
            target.deleteFile();

        if (isPlainFile (entry) && entry.uncompressedSize >= largeFileBytes)
        {
            waiting[target.getFullPathName()] = large.size();
            large.push_back (index);
            continue;
        }

        if (const auto error = unpackEntry (zip, index, targetFolder); error.isNotEmpty())
            return error;
    }

    large.erase (std::remove (large.begin(), large.end(), -1), large.end());
    return unpackSideBySide (zipFile, large, targetFolder, lanes);
}

juce::int64 unpackedSizeOf (const juce::File& zipFile)
{
    juce::ZipFile zip (zipFile);
    juce::int64 total = 0;
    for (int index = 0; index < zip.getNumEntries(); ++index)
        total += zip.getEntry (index)->uncompressedSize;
    return total;
}
