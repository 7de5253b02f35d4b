/*
 * Patches file modes into a zip held in memory. It finds the end record from the back, takes the
 * entry count and directory offset from it, then walks the central directory record by record,
 * asking the callback for a mode by name. Fields are overwritten in place, so no size or offset in
 * the zip changes. An error met midway leaves the entries before it already patched.
 */
#include "ZipUnixModes.h"

namespace
{
constexpr juce::uint32 endOfDirectorySignature = 0x06054b50;
constexpr juce::uint32 directoryEntrySignature = 0x02014b50;
constexpr size_t endOfDirectorySize = 22;
constexpr size_t directoryEntrySize = 46;
constexpr int regularFileType = 0100000;
constexpr juce::uint16 madeByUnix = 3 << 8;

juce::uint16 read16 (const juce::uint8* at) { return juce::ByteOrder::littleEndianShort (at); }
juce::uint32 read32 (const juce::uint8* at) { return juce::ByteOrder::littleEndianInt (at); }

void write16 (juce::uint8* at, juce::uint16 value)
{
    at[0] = (juce::uint8) value;
    at[1] = (juce::uint8) (value >> 8);
}

void write32 (juce::uint8* at, juce::uint32 value)
{
    write16 (at, (juce::uint16) value);
    write16 (at + 2, (juce::uint16) (value >> 16));
}
}

juce::String setZipUnixModes (juce::MemoryBlock& zip, const std::function<int (const juce::String&)>& modeForEntry)
{
    auto* bytes = static_cast<juce::uint8*> (zip.getData());
    const auto size = zip.getSize();

    if (size < endOfDirectorySize)
        return "The zip is too short";

    // The end record sits last, before an optional comment: search backwards for it.
    auto endRecord = size - endOfDirectorySize;
    while (read32 (bytes + endRecord) != endOfDirectorySignature)
    {
        // Tested before the decrement, because endRecord is unsigned and would wrap round below
        // zero.
        if (endRecord == 0)
            return "The zip has no central directory";
        --endRecord;
    }

    const auto entryCount = read16 (bytes + endRecord + 10);
    size_t position = read32 (bytes + endRecord + 16);

    for (int index = 0; index < entryCount; ++index)
    {
        if (position + directoryEntrySize > endRecord || read32 (bytes + position) != directoryEntrySignature)
            return "The zip's central directory is damaged";

        auto* entry = bytes + position;
        const auto nameLength = read16 (entry + 28);
        // Name, extra field and comment follow the fixed 46 bytes, so their lengths decide where
        // the next record starts.
        const size_t recordSize = directoryEntrySize + nameLength + read16 (entry + 30) + read16 (entry + 32);

        if (position + recordSize > endRecord)
            return "The zip's central directory is damaged";

        const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (entry + directoryEntrySize), nameLength);

        if (const auto mode = modeForEntry (name); mode != 0)
        {
            // Only the high byte, the system, is replaced; the low byte keeps the version.
            write16 (entry + 4, (juce::uint16) (madeByUnix | (read16 (entry + 4) & 0xff)));
            // For 0755 this is 0100755 octal, 0x81ED, stored as 0x81ED0000. The low 16 bits of the
            // attributes become zero.
            write32 (entry + 38, (juce::uint32) (regularFileType | (mode & 07777)) << 16);
        }

        position += recordSize;
    }

    return {};
}
