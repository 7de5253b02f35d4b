/*
 * Reads entries out of an open zip and judges them in memory, without unpacking to disk.
 * bundleVersion builds on readEntry, so a missing module info file becomes empty text, then an
 * empty version.
 */
#include "tools/PackageChecks.h"

#include <juce_cryptography/juce_cryptography.h>

namespace PackageChecks
{
juce::MemoryBlock readEntry (juce::ZipFile& zip, const juce::String& entryName)
{
    juce::MemoryBlock bytes;
    if (const auto* entry = zip.getEntry (entryName))
        if (std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (*entry)); stream != nullptr)
            stream->readIntoMemoryBlock (bytes);
    return bytes;
}

bool isExecutable (juce::ZipFile& zip, const juce::String& entryName)
{
    const auto* entry = zip.getEntry (entryName);
    if (entry == nullptr)
        return false;
    // Zips made on Unix keep the file mode in the upper 16 bits: 0100755 has the type bits 0100000
    // for a regular file and the owner's run bit 0100.
    const auto mode = entry->externalFileAttributes >> 16;
    return (mode & 0170000) == 0100000 && (mode & 0100) != 0;
}

juce::String bundleVersion (juce::ZipFile& zip, const juce::String& bundle)
{
    const auto text = readEntry (zip, bundle + "/Contents/Resources/moduleinfo.json").toString();
    const auto key = text.indexOf ("\"Version\"");
    if (key < 0)
        return {};
    const auto afterColon = text.substring (key).fromFirstOccurrenceOf (":", false, false);
    return afterColon.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
}

juce::String sha256 (const juce::MemoryBlock& bytes)
{
    return juce::SHA256 (bytes).toHexString();
}
}
