/*
 * Checks that TrustedSource reads and writes files just inside one private folder, and only while
 * no other user could have put something else in its place. The fixture creates that folder beside
 * an outside file, and the tests then vary paths, links, owners and folder modes, expecting an
 * empty optional or false for what must be refused. A last test checks which folder is chosen for
 * a given job file path.
 */
#include "install/apply/JobFile.h"
#include "install/apply/TrustedSource.h"

#include "platform/Folders.h"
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
        // The mode is set by hand because a new folder's mode depends on the process's umask, and
        // readFile refuses a folder that its group may enter.
        ASSERT_EQ (::chmod (source.folder.getFullPathName().toRawUTF8(), 0700), 0);
    }

    // Joined as plain text, so that parts such as ".." reach the code under test as written.
    // juce::File::getChildFile would resolve them first.
    juce::String inside (const juce::String& name) const { return source.folder.getFullPathName() + "/" + name; }

    // Must be declared before source and outside, whose initialisers use it.
    TempFolder root;
    TrustedSource source { root / "temp", UserIdentity::invokingUserId() };
    // Holds a well-formed job, so a refusal to read it comes from where it lies and not from its
    // contents.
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
    // The folder belongs to the user running the test, so an expected owner one id higher makes it
    // a stranger's.
    EXPECT_FALSE ((TrustedSource { source.folder, source.ownerId + 1 }.readFile (inside ("job-1.json")).has_value()))
        << "someone else's folder";

    // 0750 adds read and enter rights for the group to the 0700 from SetUp. The same path was
    // readable above, so the mode alone causes the refusal.
    ASSERT_EQ (::chmod (source.folder.getFullPathName().toRawUTF8(), 0750), 0);
    EXPECT_FALSE (source.readFile (inside ("job-1.json")).has_value()) << "a folder others may enter";
}

TEST_F (TrustedSourceFiles, WritesTheResultWithoutFollowingALinkLeftAtItsName)
{
    const auto before = outside.loadFileAsString();
    const auto result = inside ("job-1.result");
    // The link's target is writable for this user, so a plain open for writing would follow the
    // link and overwrite outside.json.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), result.toRawUTF8()), 0);

    ASSERT_TRUE (source.writeFile (result, JobFile::resultText ({})));

    EXPECT_EQ (outside.loadFileAsString(), before);
    EXPECT_FALSE (juce::File (result).isSymbolicLink());
    EXPECT_EQ (juce::File (result).loadFileAsString(), "ok");

    ASSERT_TRUE (source.writeFile (result, JobFile::resultText ("The job was empty")));
    EXPECT_EQ (juce::File (result).loadFileAsString(), "The job was empty") << "an earlier result is replaced";

    EXPECT_FALSE (source.writeFile (outside.getFullPathName(), "ok"));
    EXPECT_EQ (outside.loadFileAsString(), before);
}

TEST_F (TrustedSourceFiles, TrustsTheFolderOnlyWhileNoOtherUserCanSwapIt)
{
    root.write ("temp/job-1.json", "[]");
    const auto parent = root.get().getFullPathName();
    const auto job = inside ("job-1.json");

    // The folder above the private one: others may not write there, unless it is sticky
    // like /tmp, where they cannot rename what isn't theirs.
    for (const auto& [mode, isTrusted] : { std::pair { 0755, true }, { 0775, false }, { 0757, false }, { 01777, true } })
    {
        // 0775 adds write access for the group and 0757 for others, and either one is enough to
        // refuse. 01777 allows both but carries the sticky bit.
        ASSERT_EQ (::chmod (parent.toRawUTF8(), (mode_t) mode), 0);
        // The message shows the mode in hexadecimal, so 0775 reads as 1fd.
        EXPECT_EQ (source.readFile (job).has_value(), isTrusted) << "a parent folder with mode " << juce::String::toHexString (mode);
    }
    ASSERT_EQ (::chmod (parent.toRawUTF8(), 0755), 0);

    // A link above the folder is resolved, and the real folders are what count.
    const auto linked = root / "linked";
    // The link lies inside root and points back at root, so linked/temp is the same private folder
    // reached by another path.
    ASSERT_TRUE (root.get().createSymbolicLink (linked, true));
    const TrustedSource throughLink { linked.getChildFile ("temp"), source.ownerId };
    EXPECT_TRUE (throughLink.readFile (linked.getFullPathName() + "/temp/job-1.json").has_value());
    // The link itself doesn't change here. The refusal has to come from the mode of the real
    // parent, now writable by others and without the sticky bit.
    ASSERT_EQ (::chmod (parent.toRawUTF8(), 0777), 0);
    EXPECT_FALSE (throughLink.readFile (linked.getFullPathName() + "/temp/job-1.json").has_value());
    ASSERT_EQ (::chmod (parent.toRawUTF8(), 0755), 0);

    // A parent that belongs to a third user, who could swap the folder.
    if (::geteuid() == 0)
    {
        // Giving a folder to another user takes root's rights, so this part runs just for root.
        // The mode is 0755 again, which leaves the owner as the only reason to refuse.
        ASSERT_EQ (::chown (parent.toRawUTF8(), 54321, 54321), 0);
        EXPECT_FALSE (source.readFile (job).has_value());
        ASSERT_EQ (::chown (parent.toRawUTF8(), 0, 0), 0);
    }
}

TEST (TrustedSource, TheAdministratorStepTrustsTheJobFilesOwnTempFolder)
{
    if (Folders::testFolder() != juce::File())
        GTEST_SKIP() << "the environment puts this run in test mode";

    // In these cases a folder is chosen when the path is absolute and the file lies directly in a
    // folder named TevAudioHub. The others expect an empty juce::File, even
    // "TevAudioHub/job-1.json", whose parent has the right name but whose path is relative.
    for (const auto& [jobFile, folder] : { std::pair<const char*, const char*> { "/home/ann/.cache/TevAudioHub/job-1.json", "/home/ann/.cache/TevAudioHub" },
                                           { "/srv/cache/ann/TevAudioHub/job-2.json", "/srv/cache/ann/TevAudioHub" },
                                           { "/home/ann/.cache/job-1.json", "" },
                                           { "/tmp/job-1.json", "" },
                                           { "TevAudioHub/job-1.json", "" },
                                           { "", "" } })
        EXPECT_EQ (TrustedSource::forJobFile (jobFile).folder, juce::File (juce::String (folder))) << jobFile;
}
}
