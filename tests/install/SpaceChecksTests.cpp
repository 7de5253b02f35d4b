/*
 * Tests the checks that keep downloads and unpacks from filling a disk, and the speed measurement
 * behind the download line. shortageFor() judges a list of needs at once, while SpaceBudget keeps
 * reservations for unpacks that run side by side. Free space, written bytes and times are mostly
 * made up and passed in, so the sums are exact; one test uses real folders.
 */
#include "install/JobTexts.h"
#include "install/unpack/SpaceBudget.h"
#include "install/SpaceChecks.h"
#include "install/download/TransferRate.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

TEST (SpaceChecks, NeedsAddUpPerFolderAndTheFirstShortFolderSpeaks)
{
    const juce::File temp ("/cache/temp"), plugins ("/usr/local/lib/vst3");
    std::map<juce::String, std::optional<juce::int64>> free { { temp.getFullPathName(), 5'000 },
                                                              { plugins.getFullPathName(), 1'000 } };
    // Looking up a folder that isn't in the map adds an empty optional, which is how "/elsewhere"
    // gets its unknown free space.
    const auto freeBytes = [&] (const juce::File& folder) { return free[folder.getFullPathName()]; };

    struct Case
    {
        const char* what;
        std::vector<SpaceChecks::Need> needs;
        juce::String expected;
    };
    // The first two cases sit on the limit: 3,000 + 2,000 fills the 5,000 free bytes exactly and
    // passes, and one byte more fails. Both figures in that message then round to 4.9 KB.
    const std::vector<Case> cases {
        { "all fit", { { "A", 3'000, temp }, { "B", 2'000, temp }, { "C", 1'000, plugins } }, "" },
        { "together too much", { { "A", 3'000, temp }, { "B", 2'001, temp } },
          "Not enough space in /cache/temp: 2 products need 4.9 KB, 4.9 KB is free" },
        { "one too large", { { "A", 1, temp }, { "Penthal Hall", 1'200, plugins } },
          "Not enough space in /usr/local/lib/vst3: Penthal Hall needs 1.2 KB, 1000 bytes is free" },
        { "unknown sizes count nothing", { { "A", 0, plugins }, { "B", -1, plugins } }, "" },
        { "unknown free space stops nothing", { { "A", 1'000'000, juce::File ("/elsewhere") } }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SpaceChecks::shortageFor (c.needs, freeBytes), c.expected) << c.what;
}

TEST (SpaceChecks, SizesAndFreeSpaceOfRealFolders)
{
    TempFolder folder;
    folder.write ("bundle/Contents/a.bin", juce::String::repeatedString ("x", 3000));
    folder.write ("bundle/Contents/b.bin", "12345");
    (folder / "bundle/link").createSymbolicLink (folder / "bundle/Contents/a.bin", true);
    // 3,000 + 5 bytes; following the link would count a.bin twice and give 6,005.
    EXPECT_EQ (SpaceChecks::contentSize (folder / "bundle"), 3005) << "a link is not followed";
    EXPECT_EQ (SpaceChecks::contentSize (folder / "bundle/Contents/b.bin"), 5);
    EXPECT_EQ (SpaceChecks::contentSize (folder / "missing"), 0);

    const auto free = SpaceChecks::freeBytesOnDisk (folder / "not/yet/made");
    ASSERT_TRUE (free.has_value()) << "asked of the nearest folder that exists";
    EXPECT_GT (*free, 0);
}

TEST (SpaceBudget, UnpacksSideBySideDrawFromOneBudget)
{
    constexpr juce::int64 gb = 1'000'000'000;
    const juce::File temp ("/cache/temp");
    const auto a = temp.getChildFile ("a"), b = temp.getChildFile ("b"), c = temp.getChildFile ("c"), d = temp.getChildFile ("d");

    // A disk with 6 GB free, and how much of each unpack has landed on it so far.
    std::optional<juce::int64> free = 6 * gb;
    std::map<juce::String, juce::int64> written;
    // Both functions read the test's variables by reference, so changing `free` or `written` below
    // plays the disk filling up between reservations.
    SpaceBudget budget ([&] (const juce::File&) { return free; },
                        [&] (const juce::File& folder) { return written[folder.getFullPathName()]; });
    const auto reserve = [&] (const juce::String& name, juce::int64 bytes, const juce::File& folder) {
        // The "unpacked" path is what the written bytes are looked up by and what release() is
        // given later, so all three must use the same one.
        return budget.reserve ({ name, bytes, folder }, folder.getChildFile ("unpacked"));
    };

    EXPECT_EQ (reserve ("A", 4 * gb, a), "");
    // 6 GB less A's 4 GB leaves 2 GB. The refused B must not hold a reservation, or C would fail
    // below.
    EXPECT_EQ (reserve ("B", 4 * gb, b), JobTexts::notEnoughSpace (b.getFullPathName(), { "B" }, 4 * gb, 2 * gb))
        << "the first unpack's 4 GB are spoken for";

    // What has landed is gone from the free space and from what A still needs: counted once.
    written[a.getChildFile ("unpacked").getFullPathName()] = 3 * gb;
    free = 3 * gb;
    // A still needs 4 - 3 = 1 GB of the 3 GB free, so C's 2 GB just fit and nothing is left, not
    // even D's single byte. Taking A's full 4 GB off again would refuse C wrongly.
    EXPECT_EQ (reserve ("C", 2 * gb, c), "");
    EXPECT_EQ (reserve ("D", 1, d), JobTexts::notEnoughSpace (d.getFullPathName(), { "D" }, 1, 0));

    // A finished (its last gigabyte landed), C gave up before writing: D fits in what is left.
    free = 2 * gb;
    budget.release (a.getChildFile ("unpacked"));
    budget.release (c.getChildFile ("unpacked"));
    // Needs both releases: C's reservation alone would use up the 2 GB that are free.
    EXPECT_EQ (reserve ("D", 2 * gb, d), "");

    // A disk whose free space is unknown stops nothing.
    free = std::nullopt;
    EXPECT_EQ (reserve ("E", 100 * gb, temp.getChildFile ("e")), "");
}

TEST (TransferRate, MeasuresOverHalfSecondsAndSmoothsChanges)
{
    TransferRate rate;
    rate.add (0, 10.0);
    // The arguments are the bytes so far and the time in seconds. Only 0.2 s have passed here, too
    // short for a first figure.
    rate.add (1'000'000, 10.2);
    EXPECT_EQ (rate.bytesPerSecond(), 0.0) << "not before the first window";
    rate.add (5'000'000, 11.0);
    EXPECT_DOUBLE_EQ (rate.bytesPerSecond(), 5'000'000.0);
    rate.add (5'000'000, 12.0);
    // No bytes arrived in this second, and the speed keeps seven tenths of its old value:
    // 5,000,000 x 0.7 = 3,500,000.
    EXPECT_DOUBLE_EQ (rate.bytesPerSecond(), 3'500'000.0) << "a stop pulls the speed down, not to nothing at once";
}
