/*
 * Decides whether a package file left in a work folder can be continued, and clears the temp
 * folder of whatever can't. The note that keep writes is what carries over between runs: find
 * reads it back through goodNote and compares it with the package wanted now, while tidy, which
 * knows no package, relies on goodNote alone. So a folder can outlast tidy and still be refused by
 * find. A work folder's hold has to be let go before tidy runs, or that folder is passed over.
 */
#include "install/download/PartialDownloads.h"

#include "install/TempFolderLocks.h"
#include "platform/FileModes.h"
#include "platform/OwnFiles.h"

namespace PartialDownloads
{
namespace
{
    constexpr int largestNoteBytes = 64 * 1024;

    /** A folder's note, when it is a kept part that is still good at `now`; a product's own
        package is checked against it by `find`. */
    std::optional<juce::var> goodNote (const juce::File& workFolder, juce::Time now)
    {
        const auto note = workFolder.getChildFile (noteFileName);
        const auto file = workFolder.getChildFile (packageFileName);
        // The size is tested before the note is read, so an oversized one is never parsed; exactly
        // 65536 bytes still passes.
        if (FileModes::isSymbolicLink (note) || FileModes::isSymbolicLink (file) || ! note.existsAsFile()
            || note.getSize() > largestNoteBytes || ! file.existsAsFile() || file.getSize() <= 0)
            return std::nullopt;

        // A note that can't be read only means starting the download over: nothing to report.
        const auto json = OwnFiles::look (note);
        // A note without this property reads as 0, the start of 1970, and so fails the age test
        // below.
        const auto savedAt = (juce::int64) json.getProperty ("savedAt", 0);
        const auto age = now.toMilliseconds() - savedAt;
        // A negative age means the clock was set back since the note was written, so its real age
        // is unknown. At 86399999 ms a note is still good, at 86400000 it isn't.
        if (! json.isObject() || age < 0 || age >= keptForMs || json.getProperty ("validator", {}).toString().isEmpty()
            || json.getProperty ("sha256", {}).toString().isEmpty())
            return std::nullopt;
        return json;
    }
}

std::optional<Kept> find (const juce::File& workFolder, const Catalog::Package& package, juce::Time now)
{
    if (package.sha256.isEmpty())
        return std::nullopt;
    const auto note = goodNote (workFolder, now);
    if (! note.has_value())
        return std::nullopt;

    const auto bytes = workFolder.getChildFile (packageFileName).getSize();
    const bool samePackage = note->getProperty ("url", {}).toString() == package.url
                          && note->getProperty ("sha256", {}).toString() == package.sha256
                          && (juce::int64) note->getProperty ("size", 0) == package.size;
    // With a size of 1000, 999 bytes can be continued but 1000 can't, as nothing is left to ask
    // for. A size below 1 is unknown and sets no limit.
    if (! samePackage || (package.size > 0 && bytes >= package.size))
        return std::nullopt;
    return Kept { note->getProperty ("validator", {}).toString(), bytes };
}

bool keep (const juce::File& workFolder, const Catalog::Package& package, const juce::String& validator, juce::Time now)
{
    if (package.sha256.isEmpty())
        return false;
    // The juce::var made below shares ownership of this object by reference count, so it must not
    // be deleted here.
    auto* note = new juce::DynamicObject();
    note->setProperty ("url", package.url);
    note->setProperty ("sha256", package.sha256);
    note->setProperty ("size", package.size);
    note->setProperty ("validator", validator);
    note->setProperty ("savedAt", now.toMilliseconds());
    return OwnFiles::write (workFolder.getChildFile (noteFileName), juce::var (note));
}

void tidy (const juce::File& tempFolder, juce::Time now)
{
    // Going through a linked folder would delete files that live somewhere else.
    if (! tempFolder.isDirectory() || FileModes::isSymbolicLink (tempFolder))
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (tempFolder, false, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto child = entry.getFile();
        if (TempFolderLocks::isLockFile (child))
            continue;

        // What a running Hub holds stays: its job or its update still uses it.
        const auto held = TempFolderLocks::tryToHold (tempFolder, TempFolderLocks::holdNameOf (child));
        // The hold lasts to the end of this turn of the loop, so no other Hub can take the folder
        // while it is being cleared.
        if (! held.has_value())
            continue;

        // The link test comes before goodNote, which would otherwise look at files through the
        // link.
        if (entry.isDirectory() && ! FileModes::isSymbolicLink (child) && goodNote (child, now).has_value())
        {
            for (const auto& inside : juce::RangedDirectoryIterator (child, false, "*", juce::File::findFilesAndDirectories,
                                                                     juce::File::FollowSymlinks::no))
                if (const auto name = inside.getFile().getFileName(); name != packageFileName && name != noteFileName)
                    inside.getFile().deleteRecursively (false);
            continue;
        }
        child.deleteRecursively (false);  // a link goes itself, never what it leads to
    }

    // The lock files nobody holds go last, those of the entries above among them.
    for (const auto& entry : juce::RangedDirectoryIterator (tempFolder, false, ".*.lock", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
        if (TempFolderLocks::isLockFile (entry.getFile()))
            if (auto unused = FileLock::tryToTake (entry.getFile()))
                unused->releaseAndDelete();

    // Kept parts and lock files still in use count as children, so either keeps the folder in
    // place.
    if (tempFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        tempFolder.deleteFile();  // an empty folder
}
}
