/*
 * Checks when a partly downloaded package may be continued and when it has to go. A helper writes
 * a short package.zip into a work folder and has keep put the note partial.json beside it; the
 * tests then change the request, the files or the clock and ask find, tidy or keep again. Times
 * are passed in, counted from one fixed moment, so ages are tested to the hour without waiting.
 */
#include "install/download/PartialDownloads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The size of 1000 is more than the 400 bytes the tests put on disk, so a kept part counts as
// unfinished.
const Catalog::Package package { "packages/penthal-hall-2.4.1.zip", juce::String::repeatedString ("ab", 32), 1000 };
// JUCE counts months from 0, so the 11 means December.
const juce::Time now (2026, 11, 14, 12, 0);

juce::File keptPart (const TempFolder& temp, const juce::String& name, size_t bytes, juce::Time savedAt)
{
    const auto folder = temp / name;
    folder.createDirectory();
    folder.getChildFile ("package.zip").replaceWithData (juce::MemoryBlock (bytes, true).getData(), bytes);
    PartialDownloads::keep (folder, package, "\"v1\"", savedAt);
    return folder;
}
}

TEST (PartialDownloads, AKeptPartIsFoundOnlyForTheSamePackageWithinADay)
{
    struct Case
    {
        const char* what;
        // Gets the request, a copy of the shared package, and the work folder, not the zip inside
        // it.
        std::function<void (Catalog::Package&, juce::File&)> change;
        bool found;
    };
    const std::vector<Case> cases {
        { "the same package", [] (auto&, auto&) {}, true },
        { "another address", [] (auto& p, auto&) { p.url = "packages/penthal-hall-2.4.2.zip"; }, false },
        { "another digest", [] (auto& p, auto&) { p.sha256 = juce::String::repeatedString ("cd", 32); }, false },
        { "another size", [] (auto& p, auto&) { p.size = 2000; }, false },
        { "the file is whole already", [] (auto& p, auto&) { p.size = 400; }, false },
        { "the file is gone", [] (auto&, auto& f) { f.getChildFile ("package.zip").deleteFile(); }, false },
        { "the note is unreadable", [] (auto&, auto& f) { f.getChildFile ("partial.json").replaceWithText ("{"); }, false },
    };

    for (const auto& c : cases)
    {
        TempFolder temp;
        auto folder = keptPart (temp, "penthal-hall", 400, now);
        auto asked = package;
        c.change (asked, folder);
        // 23 hours lies just inside the limit; the check after the loop shows that 24 is already
        // too old.
        const auto kept = PartialDownloads::find (folder, asked, now + juce::RelativeTime::hours (23));
        EXPECT_EQ (kept.has_value(), c.found) << c.what;
        if (kept.has_value())
        {
            EXPECT_EQ (kept->bytes, 400);
            EXPECT_EQ (kept->validator, "\"v1\"");
        }
    }

    TempFolder temp;
    const auto folder = keptPart (temp, "penthal-hall", 400, now);
    EXPECT_FALSE (PartialDownloads::find (folder, package, now + juce::RelativeTime::hours (24)).has_value()) << "a day old";
    // A note saved after the moment of asking has a negative age, which must not pass as less than
    // a day.
    EXPECT_FALSE (PartialDownloads::find (folder, package, now - juce::RelativeTime::minutes (1)).has_value()) << "from the future";
}

TEST (PartialDownloads, TidyingKeepsGoodPartsAndNothingElse)
{
    TempFolder temp;
    const auto good = keptPart (temp, "penthal-hall", 400, now);
    good.getChildFile ("unpacked/Penthal Hall.vst3/x").create();
    const auto old = keptPart (temp, "marlow", 400, now - juce::RelativeTime::hours (25));
    temp.write ("job-1.json", "{}");
    temp.write ("hub/package.zip", "no note");
    (temp / "link").createSymbolicLink (good, true);

    PartialDownloads::tidy (temp.get(), now);
    EXPECT_TRUE (good.getChildFile ("package.zip").existsAsFile());
    EXPECT_TRUE (good.getChildFile ("partial.json").existsAsFile());
    EXPECT_FALSE (good.getChildFile ("unpacked").exists());
    EXPECT_FALSE (old.exists());
    EXPECT_FALSE ((temp / "job-1.json").exists());
    EXPECT_FALSE ((temp / "hub").exists());
    // Both questions are needed: existsAsFile looks at what a link points to, isSymbolicLink at
    // the link itself. The link leads to the good folder, which must outlive its removal.
    EXPECT_FALSE ((temp / "link").existsAsFile() || (temp / "link").isSymbolicLink());
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // By now the good part is too old as well, so nothing is left to keep the folder for.
    PartialDownloads::tidy (temp.get(), now + juce::RelativeTime::days (2));
    EXPECT_FALSE (temp.get().exists()) << "an empty temp folder goes too";
}

TEST (PartialDownloads, APackageWithoutADigestIsNeverKept)
{
    // Nothing could tell a continued file from two files joined.
    TempFolder temp;
    const auto folder = keptPart (temp, "studio", 400, now);
    auto withoutDigest = package;
    withoutDigest.sha256 = {};

    EXPECT_FALSE (PartialDownloads::find (folder, withoutDigest, now).has_value());
    // The note from keptPart has to go first, or the last check would find that one.
    folder.getChildFile ("partial.json").deleteFile();
    EXPECT_FALSE (PartialDownloads::keep (folder, withoutDigest, "\"v1\"", now));
    EXPECT_FALSE (folder.getChildFile ("partial.json").exists());
}
