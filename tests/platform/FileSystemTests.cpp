#include "platform/FileSystem.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The copy that places products: every byte of files of any size, whichever way the
// kernel lets it copy them.
TEST (FileSystemCopy, CopiesEveryByteOfLargeAndEmptyFiles)
{
    TempFolder root;
    const auto privateFolder = root / "temp";
    ASSERT_TRUE (privateFolder.createDirectory());
    ASSERT_EQ (::chmod (privateFolder.getFullPathName().toRawUTF8(), 0700), 0);

    // Larger than any one buffer or kernel copy step, and not a multiple of a page.
    juce::MemoryBlock large ((size_t) (5 << 20) + 123);
    juce::Random (7).fillBitsRandomly (large.getData(), large.getSize());
    const auto bundle = privateFolder.getChildFile ("unpacked/Glass.vst3");
    ASSERT_TRUE (bundle.getChildFile ("Contents/x86_64-linux").createDirectory());
    ASSERT_TRUE (bundle.getChildFile ("Contents/x86_64-linux/Glass.so").replaceWithData (large.getData(), large.getSize()));
    ASSERT_TRUE (bundle.getChildFile ("Contents/empty").create());

    const auto placed = root / "VST3/Glass.vst3";
    ASSERT_TRUE (placed.getParentDirectory().createDirectory());
    ASSERT_TRUE (FileSystem::copyOutOfPrivateFolder (privateFolder, (juce::uint32)::getuid(), { "unpacked", "Glass.vst3" }, placed));

    juce::MemoryBlock copied;
    ASSERT_TRUE (placed.getChildFile ("Contents/x86_64-linux/Glass.so").loadFileAsData (copied));
    EXPECT_TRUE (copied == large);
    EXPECT_TRUE (placed.getChildFile ("Contents/empty").existsAsFile());
    EXPECT_EQ (placed.getChildFile ("Contents/empty").getSize(), 0);
}

// The copy lists a folder before copying it: a folder removed while it is read looks
// empty to the system's reader, which would make a copy with everything missing.
TEST (FileSystemCopy, AFolderRemovedWhileItIsReadIsNoList)
{
    TempFolder root;
    const auto folder = root / "unpacked";
    root.write ("unpacked/a", "a");
    root.write ("unpacked/b/c", "c");

    const int open = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE (open, 0);
    auto names = FileSystem::namesInOpenFolder (open);
    ASSERT_TRUE (names.has_value());
    std::sort (names->begin(), names->end());
    EXPECT_EQ (*names, (std::vector<std::string> { "a", "b" }));

    ASSERT_TRUE (folder.deleteRecursively());
    EXPECT_FALSE (FileSystem::namesInOpenFolder (open).has_value());
    ::close (open);
}

TEST (FileSystemExchange, TwoEntriesSwapNamesInOneStep)
{
    TempFolder folder;
    const auto first = folder.write ("first/a.txt", "first").getParentDirectory();
    const auto second = folder.write ("second/b.txt", "second").getParentDirectory();

    ASSERT_EQ (FileSystem::exchangeEntries (first, second), FileSystem::ExchangeOutcome::exchanged);
    EXPECT_TRUE (first.getChildFile ("b.txt").existsAsFile());
    EXPECT_TRUE (second.getChildFile ("a.txt").existsAsFile());

    EXPECT_EQ (FileSystem::exchangeEntries (first, folder / "missing"), FileSystem::ExchangeOutcome::failed);
    EXPECT_TRUE (first.getChildFile ("b.txt").existsAsFile()) << "a failed swap changes nothing";
}
