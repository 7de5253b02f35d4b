#include "install/ZipUnpack.h"
#include "support/RefusedThreads.h"
#include "support/TempFolder.h"
#include "support/ZipFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
/** Replaces every copy of `from` in the zip's bytes (its local and central headers) with
    `to`, which has the same length: how a name the builder won't make gets into a zip. */
juce::MemoryBlock withNameBytes (juce::MemoryBlock zip, const char* from, const char* to)
{
    auto* bytes = static_cast<char*> (zip.getData());
    const auto length = std::strlen (from);
    for (size_t at = 0; at + length <= zip.getSize(); ++at)
        if (std::memcmp (bytes + at, from, length) == 0)
            std::memcpy (bytes + at, to, length);
    return zip;
}

/** A zip with one stored entry whose central record claims `claimedSize` bytes (compressed
    and not) and carries these Unix mode bits: what the builder won't make. */
juce::MemoryBlock storedEntry (const juce::String& name, const juce::String& content, juce::uint32 mode, juce::uint32 claimedSize)
{
    juce::MemoryOutputStream out;
    const auto nameSize = (short) name.getNumBytesAsUTF8();
    const auto contentSize = (int) content.getNumBytesAsUTF8();
    const auto writeCommon = [&] (juce::uint32 size) {
        out.writeShort (20);    // version needed
        out.writeShort (0);     // flags
        out.writeShort (0);     // stored
        out.writeShort (0);     // time
        out.writeShort (0x21);  // date
        out.writeInt (0);       // crc
        out.writeInt ((int) size);
        out.writeInt ((int) size);
        out.writeShort (nameSize);
        out.writeShort (0);  // extra
    };

    out.writeInt (0x04034b50);
    writeCommon ((juce::uint32) contentSize);
    out << name << content;

    const auto centralStart = (int) out.getPosition();
    out.writeInt (0x02014b50);
    out.writeShort (0x031e);  // made on Unix
    writeCommon (claimedSize);
    out.writeShort (0);  // comment
    out.writeShort (0);  // disk
    out.writeShort (0);  // internal attributes
    out.writeInt ((int) (mode << 16));
    out.writeInt (0);  // local header offset
    out << name;
    const auto centralSize = (int) out.getPosition() - centralStart;

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort (1);
    out.writeShort (1);
    out.writeInt (centralSize);
    out.writeInt (centralStart);
    out.writeShort (0);
    return out.getMemoryBlock();
}
}

TEST (ZipUnpack, AnEntryNameThatIsNotUtf8IsRefused)
{
    TempFolder temp;
    const auto unpacked = temp / "unpacked";
    const auto package = temp / "package.zip";

    // A lead byte before a byte that is no continuation: looking for the parent folders of
    // such a path never ended, and the unpacker ran out of stack.
    const auto zip = withNameBytes (ZipFixtures::withTextEntries ({ "good.txt", "aXY7/evil.txt" }), "XY", "\xd0\x03");
    ASSERT_TRUE (package.replaceWithData (zip.getData(), zip.getSize()));

    EXPECT_EQ (unpackZip (package, unpacked), "An entry's name is not UTF-8 text");
    EXPECT_TRUE (unpacked.getChildFile ("good.txt").existsAsFile()) << "entries before it are unpacked";
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "nothing beside the folder";
}

TEST (ZipUnpack, ALinkEntryLongerThanAPathIsRefused)
{
    TempFolder temp;
    const auto package = temp / "package.zip";
    const auto unpacked = temp / "unpacked";

    // The reader read a link's target into memory of the size its entry claimed: 4 GB here.
    // The entry is stored, so the reader goes by the compressed size.
    const auto zip = storedEntry ("app/latest", "elvarin-studio", 0120777, 0xf0000000);
    ASSERT_TRUE (package.replaceWithData (zip.getData(), zip.getSize()));
    EXPECT_EQ (unpackZip (package, unpacked), "A link entry is too long");

    const auto honest = storedEntry ("app/latest", "elvarin-studio", 0120777, 14);
    ASSERT_TRUE (package.replaceWithData (honest.getData(), honest.getSize()));
    EXPECT_EQ (unpackZip (package, unpacked), "");
    EXPECT_TRUE (unpacked.getChildFile ("app/latest").isSymbolicLink());
}

TEST (ZipUnpack, AFileThatComesOutShorterThanItsEntryFails)
{
    TempFolder temp;
    const auto package = temp / "package.zip";
    const auto unpacked = temp / "unpacked";

    // What a full disk does to a file, an entry whose data ends early does too: the reader
    // took the short file for a whole one.
    const auto zip = storedEntry ("Plugin.vst3/library.so", "library", 0100755, 4096);
    ASSERT_TRUE (package.replaceWithData (zip.getData(), zip.getSize()));
    EXPECT_EQ (unpackZip (package, unpacked),
               "Failed to write to target file: " + unpacked.getChildFile ("Plugin.vst3/library.so").getFullPathName());

    const auto whole = storedEntry ("Plugin.vst3/library.so", "library", 0100755, 7);
    ASSERT_TRUE (package.replaceWithData (whole.getData(), whole.getSize()));
    EXPECT_EQ (unpackZip (package, unpacked), "");
    EXPECT_EQ (unpacked.getChildFile ("Plugin.vst3/library.so").loadFileAsString(), "library");
}

TEST (ZipUnpack, LargeFilesInflateSideBySideAndTheZipsLastWordOnANameStands)
{
    // Four files large enough to be written side by side, one of them named again later by
    // a small entry, which must win as it would in the zip's order.
    std::vector<juce::MemoryBlock> contents;
    juce::ZipFile::Builder builder;
    juce::Random random (7);
    for (int i = 0; i < 4; ++i)
    {
        juce::MemoryBlock block ((size_t) (2 << 20) + (size_t) i);
        random.fillBitsRandomly (block.getData(), block.getSize());
        contents.push_back (block);
        builder.addEntry (new juce::MemoryInputStream (block, true), 6, "Big.vst3/Contents/bank-" + juce::String (i) + ".bin",
                          juce::Time::getCurrentTime());
    }
    builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("small", 5), true), 0, "Big.vst3/Contents/bank-2.bin",
                      juce::Time::getCurrentTime());

    TempFolder folder;
    const auto zip = folder / "package.zip";
    const auto bytes = ZipFixtures::written (builder);
    ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));

    EXPECT_EQ (unpackZip (zip, folder / "out"), "");
    for (int i = 0; i < 4; ++i)
    {
        juce::MemoryBlock written;
        ASSERT_TRUE ((folder / ("out/Big.vst3/Contents/bank-" + juce::String (i) + ".bin")).loadFileAsData (written));
        if (i == 2)
            EXPECT_EQ (written.toString(), "small");
        else
            EXPECT_TRUE (written == contents[(size_t) i]) << "bank " << i;
    }
    EXPECT_EQ (unpackedSizeOf (zip), (juce::int64) (3 * (2 << 20) + 0 + 1 + 2 + 3) + (2 << 20) + 5) << "every entry's size, replaced or not";
}

TEST (ZipUnpack, AnUnpackingThreadTheSystemRefusesFailsTheUnpackNotTheProgram)
{
    if (juce::SystemStats::getNumCpus() < 2)
        GTEST_SKIP() << "large files unpack side by side only with two cores or more";

    juce::ZipFile::Builder builder;
    for (int i = 0; i < 2; ++i)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ((size_t) (2 << 20)), true), 0,
                          "Big.vst3/bank-" + juce::String (i) + ".bin", juce::Time::getCurrentTime());
    TempFolder folder;
    const auto zip = folder / "package.zip";
    const auto bytes = ZipFixtures::written (builder);
    ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));

    juce::String error;
    bool refuses = false;
    std::thread unpacking ([&] {
        refuses = refuseNewThreadsOnThisThread();
        if (refuses)
            error = unpackZip (zip, folder / "out");
    });
    unpacking.join();
    if (! refuses)
        GTEST_SKIP() << "this system can't be made to refuse threads";
    EXPECT_EQ (error, "The system couldn't start another thread");
}
