#include "install/ZipUnpack.h"

#include "platform/FileModes.h"
#include "platform/OutsideText.h"

#include <cstring>
#include <memory>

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
}

juce::String unpackZip (const juce::File& zipFile, const juce::File& targetFolder)
{
    juce::ZipFile zip (zipFile);

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        const auto& entry = *zip.getEntry (index);

        // The reader keeps a name's bytes as they are, and path work on a name that is not
        // UTF-8 goes wrong (looking for its parent folders never ends).
        const auto* nameBytes = entry.filename.toRawUTF8();
        if (! OutsideText::isUtf8 (nameBytes, std::strlen (nameBytes)))
            return "An entry's name is not UTF-8 text";

        // The reader reads a link's target whole, into memory of the size its stream claims
        // (for a stored entry the compressed size, for a deflated one the uncompressed size).
        if (entry.isSymbolicLink)
        {
            const std::unique_ptr<juce::InputStream> link (zip.createStreamForEntry (index));
            if (link != nullptr && link->getTotalLength() > longestLinkTarget)
                return "A link entry is too long";
        }

        const auto entryPath = entry.filename.replaceCharacter ('\\', '/');
        const auto target = targetFolder.getChildFile (entryPath);

        // The reader only deletes what `exists()`, which follows links: a dangling link left
        // by an earlier entry would be written through, to wherever it points.
        if (target.isAChildOf (targetFolder) && FileModes::isSymbolicLink (target))
            target.deleteFile();

        const auto result = zip.uncompressEntry (index, targetFolder,
                                                 juce::ZipFile::OverwriteFiles::yes,
                                                 juce::ZipFile::FollowSymlinks::no);
        if (result.failed())
            return result.getErrorMessage();

        // The reader doesn't notice a write that failed part-way (a full disk) or an entry
        // whose data ends early: either way the file is shorter than the zip says.
        const bool isPlainFile = entryPath.isNotEmpty() && ! isFolderEntry (entryPath) && ! entry.isSymbolicLink;
        if (isPlainFile && target.getSize() != entry.uncompressedSize)
            return "Failed to write to target file: " + target.getFullPathName();

        // Folders keep the default mode, so a read-only folder entry can't block the
        // entries that go into it. Changing a link's mode would change its target instead.
        const auto permissions = storedPermissions (entry);
        if (isPlainFile && permissions != 0 && ! FileModes::setMode (target, permissions))
            return "Couldn't set the permissions of " + target.getFullPathName();
    }

    return {};
}

juce::int64 unpackedSizeOf (const juce::File& zipFile)
{
    juce::ZipFile zip (zipFile);
    juce::int64 total = 0;
    for (int index = 0; index < zip.getNumEntries(); ++index)
        total += zip.getEntry (index)->uncompressedSize;
    return total;
}
