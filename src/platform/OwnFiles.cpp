/*
 * Reads and writes files that hold one JSON object, and moves aside those that can't be read. read
 * and look share a parse step that sorts a file into nothing, an object or unreadable; look stops
 * there, while read also renames an unreadable file and queues a report. write replaces the file
 * as a whole. The queue of reports is shared between threads under one lock: addReport fills it
 * and takeReports empties it.
 */
#include "platform/OwnFiles.h"

#include "platform/FileSystem.h"
#include "platform/OutsideJson.h"

#include <mutex>
#include <optional>

namespace OwnFiles
{
namespace
{
    /** Reports kept for the status line; a Hub that can't show them keeps only the latest. */
    constexpr int mostReportsKept = 16;

    std::mutex reportLock;
    juce::StringArray reports;

    enum class Found
    {
        nothing,  // missing, or empty
        object,
        unreadable
    };

    /** Reads and parses the file, asking the file system nothing beyond open and read. */
    Found parse (const juce::File& file, juce::var& object)
    {
        object = juce::var();
        juce::FileInputStream stream (file);
        // A file that is there but won't open must not pass for a missing one, or a caller would
        // take it as empty and write over it.
        if (! stream.openedOk())
            return FileSystem::entryExists (file) ? Found::unreadable : Found::nothing;

        juce::MemoryOutputStream bytes (4096);
        char buffer[16384];
        for (;;)
        {
            const auto count = stream.read (buffer, (int) sizeof (buffer));
            if (count < 0 || stream.getStatus().failed())
                return Found::unreadable;  // a folder opens but can't be read
            if (count == 0)
                break;
            // Tested before the block is added, so the buffer never holds more than largestFile
            // and its size fits the int used below. A file of exactly 4194304 bytes is still read.
            if ((juce::int64) bytes.getDataSize() + count > largestFile)
                return Found::unreadable;
            bytes.write (buffer, (size_t) count);
        }

        const auto* data = static_cast<const char*> (bytes.getData());
        const auto size = bytes.getDataSize();
        // A byte-order mark takes two bytes, hence the size test first. UTF-16 text is converted
        // to a string before parsing, because the JSON parser takes UTF-8.
        const auto isUtf16 = size >= 2
                          && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                              || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));
        const auto parsed = isUtf16 ? OutsideJson::parse (juce::String::createStringFromData (data, (int) size), object)
                                    : OutsideJson::parse (data, size, object);
        if (parsed.failed())
            return Found::unreadable;
        if (object.isVoid())
            return Found::nothing;
        // An array parses well but isn't an object, so it counts as unreadable. `object` then
        // still holds it, so callers go by the returned value and not by what is in `object`.
        return object.getDynamicObject() != nullptr ? Found::object : Found::unreadable;
    }

    /** Renames the file within its folder to a name that says it couldn't be read, and when;
        a number follows when that name is taken. None when it couldn't be moved. */
    juce::File setAside (const juce::File& file, juce::Time now)
    {
        const auto stem = file.getFileNameWithoutExtension() + ".unreadable-" + now.formatted ("%Y-%m-%d-%H%M%S");
        const auto folder = file.getParentDirectory().getFullPathName();

        // The first try has no number and the later ones end in "-2" to "-100". A failed rename is
        // tried again only while something exists under the new name; otherwise another number
        // wouldn't help.
        for (int copy = 1; copy <= 100; ++copy)
        {
            const auto aside = juce::File::createFileWithoutCheckingPath (
                folder + "/" + stem + (copy > 1 ? "-" + juce::String (copy) : juce::String()) + file.getFileExtension());
            if (FileSystem::renameEntry (file, aside))
            {
                FileSystem::flushFolder (file.getParentDirectory());
                return aside;
            }
            if (! FileSystem::entryExists (aside))
                break;  // refused for another reason than the name
        }
        return {};
    }
}

Reading read (const juce::File& file, juce::Time now)
{
    Reading reading;
    juce::var object;
    const auto found = parse (file, object);
    // A fresh object in the other cases, so callers can read and set members without testing for
    // void. They still have to look at `wasUnreadable` and `keptAs` before writing.
    reading.object = found == Found::object ? object : juce::var (new juce::DynamicObject());
    if (found != Found::unreadable)
        return reading;

    reading.wasUnreadable = true;
    reading.keptAs = setAside (file, now);
    addReport (reading.keptAs != juce::File()
                   ? setAsideText (file, reading.keptAs)
                   : file.getFileName() + " couldn't be read or kept aside, so it was left as it is in "
                         + file.getParentDirectory().getFullPathName());
    return reading;
}

juce::var look (const juce::File& file)
{
    juce::var object;
    return parse (file, object) == Found::object ? object : juce::var();
}

bool write (const juce::File& file, const juce::var& object)
{
    // The folder comes first, since the replacement can't be written without it; when making it
    // fails, the file isn't touched.
    return file.getParentDirectory().createDirectory().wasOk()
        && FileSystem::replaceFileAtomically (file, juce::JSON::toString (object, false) + "\n");
}

juce::StringArray takeReports()
{
    const std::lock_guard<std::mutex> guard (reportLock);
    // Copied and cleared under the same lock, so a report added meanwhile waits for the next call
    // and none is handed out twice.
    auto taken = reports;
    reports.clear();
    return taken;
}

void addReport (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (reportLock);
    reports.add (text);
    // The oldest go first: a 17th report removes the one at index 0.
    if (reports.size() > mostReportsKept)
        reports.removeRange (0, reports.size() - mostReportsKept);
}

juce::String setAsideText (const juce::File& file, const juce::File& keptAs)
{
    return file.getFileName() + " couldn't be read, so it was kept as " + keptAs.getFileName() + " in "
         + keptAs.getParentDirectory().getFullPathName();
}
}
