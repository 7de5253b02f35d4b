#include "install/ZipUnpack.h"
#include "support/TempFolder.h"
#include "support/ZipFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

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
