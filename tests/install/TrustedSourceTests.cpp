/*
 * Checks that files are read and written only inside a private folder that belongs to the given
 * user. The fixture makes that folder with mode 0700 and puts a file beside it; the tests then try
 * to reach that file through links, climbing paths and its plain path. Reads must come back empty,
 * and writes must leave its text as it was.
 */
#include "install/JobFile.h"
#include "install/TrustedSource.h"

#include "platform/UserIdentity.h"
#include "support/JucePrinters.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A private temp folder (0700, ours) beside a file outside it that must never be touched. */
class TrustedSourceFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (source.folder.createDirectory());
        ASSERT_EQ (::chmod (source.folder.getFullPathName().toRawUTF8(), 0700), 0);
    }

    // Joined as text, so that a ".." in the name reaches the check as written instead of being
    // resolved first.
    juce::String inside (const juce::String& name) const { return source.folder.getFullPathName() + "/" + name; }

    // Must stay the first member: source and outside are initialised from it, in the order of
    // declaration.
    TempFolder root;
    TrustedSource source { root / "temp", UserIdentity::invokingUserId() };
    juce::File outside = root.write ("outside.json", R"([ { "action": "remove", "bundle": "Secret.vst3" } ])");
};

TEST_F (TrustedSourceFiles, ReadsAJobFileOnlyFromInsideThePrivateFolder)
{
    root.write ("temp/job-1.json", R"([ { "action": "install" } ])");
    root.write ("temp/sub/job-3.json", "[]");
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), inside ("job-2.json").toRawUTF8()), 0);

    const auto text = source.readFile (inside ("job-1.json"));
    ASSERT_TRUE (text.has_value());
    EXPECT_EQ (JobFile::entriesFromText (*text).entries.size(), 1u);

    for (const auto& path : { inside ("job-2.json"),  // a link to a file elsewhere
                              outside.getFullPathName(),
                              inside ("sub/../../outside.json"),
                              inside ("missing.json"),
                              inside ("sub"),  // a folder is no file
                              juce::String ("temp/job-1.json") })
        EXPECT_FALSE (source.readFile (path).has_value()) << path;

    EXPECT_TRUE (source.readFile (inside ("sub/job-3.json")).has_value()) << "below a real subfolder is fine";
    // Folder and path are the ones that worked above; only the expected owner differs.
    EXPECT_FALSE ((TrustedSource { source.folder, source.ownerId + 1 }.readFile (inside ("job-1.json")).has_value()))
        << "someone else's folder";

    // Comes last, because every later read through this folder would be refused for its mode.
    ASSERT_EQ (::chmod (source.folder.getFullPathName().toRawUTF8(), 0750), 0);
    EXPECT_FALSE (source.readFile (inside ("job-1.json")).has_value()) << "a folder others may enter";
}

TEST_F (TrustedSourceFiles, WritesTheResultWithoutFollowingALinkLeftAtItsName)
{
    const auto before = outside.loadFileAsString();
    const auto result = inside ("job-1.result");
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), result.toRawUTF8()), 0);

    ASSERT_TRUE (source.writeFile (result, JobFile::resultText ({})));

    // The link itself is replaced by a plain file, so the text lands at the link's name and not at
    // its target.
    EXPECT_EQ (outside.loadFileAsString(), before);
    EXPECT_FALSE (juce::File (result).isSymbolicLink());
    EXPECT_EQ (juce::File (result).loadFileAsString(), "ok");

    ASSERT_TRUE (source.writeFile (result, JobFile::resultText ("The job was empty")));
    EXPECT_EQ (juce::File (result).loadFileAsString(), "The job was empty") << "an earlier result is replaced";

    EXPECT_FALSE (source.writeFile (outside.getFullPathName(), "ok"));
    EXPECT_EQ (outside.loadFileAsString(), before);
}
}
