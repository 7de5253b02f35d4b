#include "install/LanePool.h"
#include "install/unpack/ZipUnpack.h"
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

/** One entry of a zip written byte by byte: its name, its stored bytes (a link's target
    for a link), its Unix mode and the size its central record claims (-1: the real one). */
struct RawEntry
{
    juce::String name;
    juce::String content;
    juce::uint32 mode = 0100644;
    juce::int64 claimedSize = -1;
};

/** A zip of stored entries with Unix modes: what the builder won't make (links whose
    targets don't exist here, sizes that lie). */
juce::MemoryBlock storedZip (const std::vector<RawEntry>& entries)
{
    juce::MemoryOutputStream out;
    const auto writeCommon = [&] (const RawEntry& entry, juce::uint32 size) {
        out.writeShort (20);    // version needed
        out.writeShort (0);     // flags
        out.writeShort (0);     // stored
        out.writeShort (0);     // time
        out.writeShort (0x21);  // date
        out.writeInt (0);       // crc
        out.writeInt ((int) size);
        out.writeInt ((int) size);
        out.writeShort ((short) entry.name.getNumBytesAsUTF8());
        out.writeShort (0);  // extra
    };

    std::vector<int> offsets;
    for (const auto& entry : entries)
    {
        offsets.push_back ((int) out.getPosition());
        out.writeInt (0x04034b50);
        writeCommon (entry, (juce::uint32) entry.content.getNumBytesAsUTF8());
        out << entry.name << entry.content;
    }

    const auto centralStart = (int) out.getPosition();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        out.writeInt (0x02014b50);
        out.writeShort (0x031e);  // made on Unix
        writeCommon (entry, entry.claimedSize >= 0 ? (juce::uint32) entry.claimedSize
                                                   : (juce::uint32) entry.content.getNumBytesAsUTF8());
        out.writeShort (0);  // comment
        out.writeShort (0);  // disk
        out.writeShort (0);  // internal attributes
        out.writeInt ((int) (entry.mode << 16));
        out.writeInt (offsets[i]);
        out << entry.name;
    }
    const auto centralSize = (int) out.getPosition() - centralStart;

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries.size());
    out.writeShort ((short) entries.size());
    out.writeInt (centralSize);
    out.writeInt (centralStart);
    out.writeShort (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock storedEntry (const juce::String& name, const juce::String& content, juce::uint32 mode, juce::uint32 claimedSize)
{
    return storedZip ({ { name, content, mode, (juce::int64) claimedSize } });
}

RawEntry linkEntry (const juce::String& name, const juce::String& target)
{
    return { name, target, 0120777 };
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

    LanePool lanes (3);
    EXPECT_EQ (unpackZip (zip, folder / "out", &lanes), "");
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

TEST (ZipUnpack, LinksStayInsideTheirBundleAndNothingLiesBelowOne)
{
    struct Case
    {
        const char* what;
        std::vector<RawEntry> entries;
        juce::String error;  // empty: unpacks
    };

    const RawEntry library { "Plugin.vst3/Contents/x86_64-linux/Plugin.so", "binary", 0100755 };
    const std::vector<Case> cases {
        { "links that stay inside",
          { library, linkEntry ("Plugin.vst3/Contents/current", "x86_64-linux"),
            linkEntry ("Plugin.vst3/Contents/Resources/binary", "../x86_64-linux/./Plugin.so"),
            linkEntry ("Plugin.vst3/Contents/Resources/bundle", "../..") },
          {} },
        { "an absolute target", { library, linkEntry ("Plugin.vst3/Contents/system", "/etc") }, "The link Plugin.vst3/Contents/system points outside its bundle" },
        { "a target that climbs out", { library, linkEntry ("Plugin.vst3/Contents/up", "../../Other.vst3") }, "The link Plugin.vst3/Contents/up points outside its bundle" },
        { "a target that leaves and comes back", { linkEntry ("Plugin.vst3/Contents/lib", "../../Plugin.vst3/Contents") }, "The link Plugin.vst3/Contents/lib points outside its bundle" },
        { "a link beside the bundles", { library, linkEntry ("Shared", "Plugin.vst3") }, "The link Shared points outside its bundle" },
        // Each link alone stays inside, but the system follows the first inside the second.
        { "out through another link",
          { linkEntry ("Plugin.vst3/Contents/top", ".."), linkEntry ("Plugin.vst3/Contents/away", "top/../elsewhere") },
          "The link Plugin.vst3/Contents/away points outside its bundle" },
        { "a loop of links", { linkEntry ("Plugin.vst3/a", "b/x"), linkEntry ("Plugin.vst3/b", "a/y") }, "The link Plugin.vst3/a goes round in a circle" },
        { "a file below a link",
          { linkEntry ("Plugin.vst3/Contents/lib", "x86_64-linux"), { "Plugin.vst3/Contents/lib/Plugin.so", "binary", 0100755 } },
          "The entry Plugin.vst3/Contents/lib/Plugin.so lies below the link Plugin.vst3/Contents/lib" },
        { "a folder below a link, named before it",
          { { "Plugin.vst3/Contents/lib/deeper/", "", 040755 }, linkEntry ("Plugin.vst3/Contents/lib", "x86_64-linux") },
          "The entry Plugin.vst3/Contents/lib/deeper/ lies below the link Plugin.vst3/Contents/lib" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder temp;
        const auto package = temp / "package.zip";
        const auto unpacked = temp / "unpacked";
        const auto zip = storedZip (c.entries);
        ASSERT_TRUE (package.replaceWithData (zip.getData(), zip.getSize()));

        EXPECT_EQ (unpackZip (package, unpacked), c.error);
        if (c.error.isNotEmpty())
        {
            EXPECT_EQ (unpacked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing is written";
        }
    }
}

TEST (ZipUnpack, LanesTheSystemRefusesLeaveTheWholeUnpackToTheCaller)
{
    juce::ZipFile::Builder builder;
    for (int i = 0; i < 2; ++i)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ((size_t) (2 << 20)), true), 0,
                          "Big.vst3/bank-" + juce::String (i) + ".bin", juce::Time::getCurrentTime());
    TempFolder folder;
    const auto zip = folder / "package.zip";
    const auto bytes = ZipFixtures::written (builder);
    ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));

    juce::String error { "not run" };
    bool refuses = false;
    std::thread unpacking ([&] {
        refuses = refuseNewThreadsOnThisThread();
        if (! refuses)
            return;
        LanePool lanes (4);  // none of its threads start
        error = unpackZip (zip, folder / "out", &lanes);
    });
    unpacking.join();
    if (! refuses)
        GTEST_SKIP() << "this system can't be made to refuse threads";
    EXPECT_EQ (error, "");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ ((folder / ("out/Big.vst3/bank-" + juce::String (i) + ".bin")).getSize(), (juce::int64) (2 << 20));
}
