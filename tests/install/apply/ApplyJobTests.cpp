/*
 * Runs job entries against real files in a throwaway folder and checks what is on disk after
 * success, refusal, failure and interruption. The fixture points the places the apply step uses
 * into that folder and makes the private folder its sources must come from. Its helpers plant
 * unpacked and installed bundles, and apply() runs the entries and returns the error text, empty
 * on success; the tests then read back the placed files and the installed list. One test calls the
 * placing directly with replaced file calls, to stop it between steps. The last tests check naming
 * and launcher text and need no fixture.
 */
#include "install/apply/ApplyJob.h"

#include "install/apply/MenuLauncher.h"
#include "install/apply/Placement.h"
#include "install/apply/PlacementNames.h"
#include "install/apply/ScopeFolders.h"
#include "platform/Folders.h"
#include "platform/OwnFiles.h"
#include "platform/UserIdentity.h"
#include "support/JucePrinters.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Holds a field the tests give no meaning to ("x") and its own line layout. The first shows
// whether a foreign record survives a rewrite whole, the second whether a failed job left the
// file's text exactly as it was.
const char* const otherProductJson = "{\n  \"vorn.other\": { \"version\": \"1.0\", \"bundle\": \"Other.vst3\", \"x\": [1, 2] }\n}\n";

// Uses lstat, so a link reports its own mode and not its target's. The mask 07777 keeps the set-id
// and sticky bits beside the permissions, so 04777 would not pass for 0777. A missing file gives
// -1, which no expected mode equals.
int modeOf (const juce::File& file)
{
    struct stat info = {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

bool isSymbolicLink (const juce::File& file)
{
    struct stat info = {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

/** Test folders under a fresh temporary folder, with the user's private "temp" folder that
    the apply step takes its sources from. */
class ApplyJob : public ::testing::Test
{
protected:
    // The mode is set by hand because createDirectory leaves it to the process's umask, and a
    // source folder that others may enter is refused. Without the chmod, the installs here could
    // fail for a reason that has nothing to do with the test.
    void SetUp() override
    {
        // Test mode as the apply step sees it: every place, the user's temp folder
        // included, lies in this test's own folder, never in the real user's cache.
        previousTestDir = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {});
        Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", root.get().getFullPathName());
        Folders::setTestFolderOverrides (root.get());
        ASSERT_TRUE (tempFolder.createDirectory());
        ASSERT_EQ (::chmod (tempFolder.getFullPathName().toRawUTF8(), 0700), 0);
    }

    // The overrides and the environment variable belong to the whole process, not to this fixture,
    // so they would carry over into the next test if they were not put back.
    void TearDown() override
    {
        Folders::setTestFolderOverrides ({});
        Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", previousTestDir);
    }

    juce::String previousTestDir;

    /** An unpacked bundle in the temp folder whose binary holds `content`. */
    juce::File unpackedBundle (const juce::String& name, const juce::String& content)
    {
        // The binary lies three levels down, so three steps up lead from plugin.so through
        // x86_64-linux and Contents to the bundle folder, which is what a job entry names as its
        // source.
        return writeFile (tempFolder.getChildFile ("unpacked").getChildFile (name), "Contents/x86_64-linux/plugin.so", content)
            .getParentDirectory()
            .getParentDirectory()
            .getParentDirectory();
    }

    /** An installed bundle in the VST3 folder. */
    juce::File installedBundle (const juce::String& name, const juce::String& content)
    {
        // Also used to plant what an earlier run may have left, by passing a name that ends in
        // ".installing", ".removing" or ".previous".
        return writeFile (Folders::vst3Folder().getChildFile (name), "Contents/x86_64-linux/plugin.so", content)
            .getParentDirectory()
            .getParentDirectory()
            .getParentDirectory();
    }

    // Uses EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. The
    // null line ending keeps the text as given; the default would turn each "\n" into "\r\n" and
    // break the comparisons of exact text.
    static juce::File writeFile (const juce::File& folder, const juce::String& relative, const juce::String& content)
    {
        const auto file = folder.getChildFile (relative);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (content, false, false, nullptr));
        return file;
    }

    // A missing file reads as an empty text, so a bundle that isn't there fails a comparison with
    // "old" or "new" and needs no check of its own.
    static juce::String binaryOf (const juce::File& bundle)
    {
        return bundle.getChildFile ("Contents/x86_64-linux/plugin.so").loadFileAsString();
    }

    // The fields go by position: action, product id, version, bundle, app, exe, source path, old
    // names. Id and version are fixed here, so a job with two products has to spell out its second
    // entry, or both would share one record.
    static JobEntry installPlugin (const juce::String& bundle, const juce::File& from, juce::StringArray replaces = {})
    {
        return { "install", "vorn.glass", "2.0.0", bundle, "", "", from.getFullPathName(), replaces };
    }

    // Trusts exactly the fixture's temp folder and the invoking user. Tests that need another
    // folder or owner call applyJobEntries themselves.
    juce::String apply (const std::vector<JobEntry>& entries) const
    {
        return applyJobEntries (entries, TrustedSource { tempFolder, UserIdentity::invokingUserId() }, everyonesPlaces());
    }

    static InstallFolders everyonesPlaces() { return foldersFor (InstallScope::everyone); }

    // Parses the file again on each call, so a value fetched before a job doesn't show what that
    // job changed.
    static juce::var installedList() { return juce::JSON::parse (Folders::installedListFile()); }

    // Declared before tempFolder, whose initialiser uses it; members are initialised in the order
    // of their declaration.
    TempFolder root;
    juce::File tempFolder = root / "temp";
};

TEST_F (ApplyJob, InstallsAPluginAndRecordsItBesideTheOtherProducts)
{
    root.write ("installed.json", otherProductJson);
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");

    ASSERT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from) }), "");

    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("Glass Verb.vst3")), "new");

    const auto list = installedList();
    // Both sides are parsed and printed again on one line, so the file's layout may change, while
    // a lost field or a changed value still shows.
    EXPECT_EQ (juce::JSON::toString (list["vorn.other"], true),
               juce::JSON::toString (juce::JSON::parse (otherProductJson)["vorn.other"], true));

    const auto record = list["vorn.glass"];
    EXPECT_EQ (record["version"].toString(), "2.0.0");
    EXPECT_EQ (record["bundle"].toString(), "Glass Verb.vst3");
    EXPECT_FALSE (record.hasProperty ("app"));

    // Local time with separators, milliseconds and the offset from UTC.
    const auto installed = record["installed"].toString();
    EXPECT_TRUE (std::regex_match (installed.toStdString(),
                                   std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))")))
        << installed;
    // The text is parsed back with its offset and must lie within 60000 ms, one minute, of now. An
    // offset wrong by a single hour would be off by 3600000 ms and fail, though it would pass the
    // pattern above.
    EXPECT_LT (std::abs (juce::Time::fromISO8601 (installed).toMilliseconds() - juce::Time::currentTimeMillis()), 60000);
}

TEST_F (ApplyJob, AnInstalledListItCantReadIsKeptAsideNotWrittenOver)
{
    // A trailing comma once read as an empty list, and the job wrote the list again with
    // only its own product: every other product's record was gone.
    (void) OwnFiles::takeReports();
    // Only the end of the text changes: the brace that closes the last record gets a comma before
    // the list's own closing brace. The records themselves stay readable to a person, which is why
    // the file is worth keeping.
    const auto broken = juce::String (otherProductJson).replace ("}\n}", "},\n}");
    root.write ("installed.json", broken);
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");

    ASSERT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from) }), "");

    // The name is matched with a wildcard because the part after "unreadable-" is chosen when the
    // file is set aside. Exactly one match shows that the job did this once.
    const auto keptAside = root.get().findChildFiles (juce::File::findFiles, false, "installed.unreadable-*.json");
    ASSERT_EQ (keptAside.size(), 1);
    EXPECT_EQ (keptAside[0].loadFileAsString(), broken) << "every record it held is kept";
    EXPECT_EQ (installedList()["vorn.glass"]["version"].toString(), "2.0.0");
    // Reports are handed out by takeReports, which is also called at the start to drop those of
    // earlier tests. The comparison is with a list of one text, so a second report would fail it
    // as well.
    EXPECT_EQ (OwnFiles::takeReports(), juce::StringArray (OwnFiles::setAsideText (Folders::installedListFile(), keptAside[0])));
}

TEST_F (ApplyJob, ATildeNameIsAPlainNameInsideItsFolder)
{
    // "~name" would mean a home folder to a path parser; here it is only a name.
    const auto from = unpackedBundle ("Glass.vst3", "new");

    ASSERT_EQ (apply ({ installPlugin ("~root.vst3", from) }), "");
    // getChildFile would take a name that starts with a tilde for an absolute path, so the
    // expected place is built from plain text.
    const auto placed = juce::File::createFileWithoutCheckingPath (Folders::vst3Folder().getFullPathName() + "/~root.vst3");
    EXPECT_EQ (binaryOf (placed), "new");

    // The update takes the bundle away beside itself and clears the leftover there, not in
    // whatever folder the process happens to run in.
    const auto leftover = juce::File::createFileWithoutCheckingPath (placed.getFullPathName() + ".removing");
    ASSERT_TRUE (leftover.createDirectory());
    // The same source serves again, since placing copies it and leaves it where it was. This time
    // the place is taken, so the run goes through the update path and meets the planted leftover.
    ASSERT_EQ (apply ({ installPlugin ("~root.vst3", from) }), "");
    EXPECT_EQ (binaryOf (placed), "new");
    EXPECT_FALSE (leftover.exists());
}

TEST_F (ApplyJob, CopiesBesideTheBundleAndRenamesItIntoPlace)
{
    // What an apply step killed during the copy leaves: the staging copy, half done.
    installedBundle ("Glass Verb.vst3", "old");
    // Planted with content of its own, so that a staging copy that was reused instead of made anew
    // would show up as a wrong binary in the placed bundle.
    const auto staging = installedBundle ("Glass Verb.vst3.installing", "half a copy");
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");

    ASSERT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from) }), "");

    const auto vst3 = Folders::vst3Folder();
    EXPECT_EQ (binaryOf (vst3.getChildFile ("Glass Verb.vst3")), "new");
    EXPECT_EQ (modeOf (vst3.getChildFile ("Glass Verb.vst3")), 0755);
    EXPECT_FALSE (staging.exists()) << "the leftover was replaced and the new staging copy renamed away";
    // Counts everything in the plugin folder, so a leftover under a name this test doesn't think
    // of is caught too.
    EXPECT_EQ (vst3.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (ApplyJob, UpdateUnderANewNameTakesAwayTheOldBundlesOnly)
{
    installedBundle ("GlassVerb.vst3", "old name");
    installedBundle ("Glass Verb.vst3", "old version");
    installedBundle ("Glass Verb.vst3.removing", "left from an earlier attempt");
    installedBundle ("NotABundle", "stays");
    const auto outside = writeFile (root.get(), "Outside.vst3/keep", "stays");
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");

    // The four old names take four ways: the first is a bundle that goes, the second climbs out of
    // the folder, the third lacks the ".vst3" ending and the fourth doesn't exist. The empty error
    // shows that the last three are passed over and don't fail the job.
    ASSERT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from, { "GlassVerb.vst3", "../Outside.vst3", "NotABundle", "Absent.vst3" }) }), "");

    const auto vst3 = Folders::vst3Folder();
    EXPECT_FALSE (vst3.getChildFile ("GlassVerb.vst3").exists());
    EXPECT_FALSE (vst3.getChildFile ("GlassVerb.vst3.removing").exists());
    EXPECT_FALSE (vst3.getChildFile ("Glass Verb.vst3.removing").exists());
    EXPECT_EQ (binaryOf (vst3.getChildFile ("Glass Verb.vst3")), "new");
    EXPECT_TRUE (vst3.getChildFile ("NotABundle").isDirectory()) << "a name that is no bundle is skipped";
    EXPECT_TRUE (outside.existsAsFile()) << "an old name may not climb out of the plugin folder";
}

TEST_F (ApplyJob, AnOldNameThatCannotGoLeavesTheNewBundlePlacedAndRecorded)
{
    // The old name's ".removing" sibling is longer than a file name may be, so taking it
    // away fails as a bundle held by a host would on other systems.
    const auto oldName = juce::String::repeatedString ("x", 250) + ".vst3";
    // 250 letters and ".vst3" make 255 bytes, the longest name common Linux file systems take.
    // Adding ".removing" would make 264, so the bundle can be planted but not renamed aside.
    installedBundle (oldName, "old name");
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");

    // The job reports the failure although the new bundle is in place. The text names the old
    // bundle without its ending.
    EXPECT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from, { oldName }) }),
               juce::String::repeatedString ("x", 250) + " is in use. Close it (or your music software) and try again");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("Glass Verb.vst3")), "new") << "placed before the old name was tried";
    EXPECT_EQ (installedList()["vorn.glass"]["bundle"].toString(), "Glass Verb.vst3");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile (oldName)), "old name");
}

TEST_F (ApplyJob, RemovesAPluginAndTheAppAndDropsOnlyTheirRecords)
{
    installedBundle ("Glass Verb.vst3", "installed");
    writeFile (Folders::appsFolder(), "Elvarin Studio/elvarin-studio", "program");
    root.write ("installed.json", R"({ "vorn.glass": { "version": "1" }, "vorn.studio": { "version": "2" }, "vorn.other": { "version": "3" } })");

    // A remove entry leaves version and source empty. The first names a bundle and the second an
    // app with its program, and that decides which folder is searched.
    ASSERT_EQ (apply ({ { "remove", "vorn.glass", "", "Glass Verb.vst3", "", "", "", {} },
                        { "remove", "vorn.studio", "", "", "Elvarin Studio", "elvarin-studio", "", {} } }),
               "");

    EXPECT_FALSE (Folders::vst3Folder().getChildFile ("Glass Verb.vst3").exists());
    EXPECT_FALSE (Folders::appsFolder().getChildFile ("Elvarin Studio").exists());
    EXPECT_TRUE (Folders::appsFolder().isDirectory());
    // Compares the whole list as text, so a record that stayed as an empty object would fail as
    // well as one that wasn't dropped.
    EXPECT_EQ (juce::JSON::toString (installedList(), true), R"({"vorn.other": {"version": "3"}})");
}

TEST_F (ApplyJob, PlacesAnAppWithItsModesLinksAndMarker)
{
    const auto from = tempFolder.getChildFile ("unpacked/Elvarin Studio");
    const auto program = writeFile (from, "elvarin-studio", "#!/bin/sh\n");
    const auto library = writeFile (from, "lib/libvoice.so.1", "library");
    // File and folder are closed to other users on purpose. Had the modes simply been copied,
    // nobody but the owner could load the library once it is placed for everyone.
    ASSERT_EQ (::chmod (library.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::chmod (library.getParentDirectory().getFullPathName().toRawUTF8(), 0700), 0);
    const auto setUserId = writeFile (from, "helper", "x");
    ASSERT_EQ (::chmod (program.getFullPathName().toRawUTF8(), 0755), 0);
    // 04777 has the set-user-id bit and write permission for everybody. The placed file must come
    // out as 0755, so execute permission is kept while both of the others go.
    ASSERT_EQ (::chmod (setUserId.getFullPathName().toRawUTF8(), 04777), 0);
    // The target is relative, so the link works wherever the folder ends up. An absolute one would
    // go on pointing into the temp folder.
    ASSERT_EQ (::symlink ("libvoice.so.1", from.getChildFile ("lib/libvoice.so").getFullPathName().toRawUTF8()), 0);

    ASSERT_EQ (apply ({ { "install", "vorn.studio", "3.1.0", "", "Elvarin Studio", "elvarin-studio", from.getFullPathName(), {} } }), "");

    const auto placed = Folders::appsFolder().getChildFile ("Elvarin Studio");
    EXPECT_EQ (modeOf (placed.getChildFile ("elvarin-studio")), 0755);
    EXPECT_EQ (modeOf (placed.getChildFile ("helper")), 0755) << "no set-id bits or write for others in a placed product";
    EXPECT_EQ (modeOf (placed.getChildFile ("lib/libvoice.so.1")), 0644) << "every user may read what is placed";
    EXPECT_EQ (modeOf (placed.getChildFile ("lib")), 0755);

    const auto link = placed.getChildFile ("lib/libvoice.so");
    ASSERT_TRUE (isSymbolicLink (link));
    EXPECT_EQ (link.getNativeLinkedTarget(), "libvoice.so.1") << "the link keeps its own relative target";

    EXPECT_FALSE (Folders::appsFolder().getChildFile ("Elvarin Studio.installing").exists());

    // The marker lies inside the app's own folder, so product and version can be read from there
    // as well as from the installed list.
    const auto marker = juce::JSON::parse (placed.getChildFile ("hub-install.json"));
    EXPECT_EQ (marker["product"].toString(), "vorn.studio");
    EXPECT_EQ (marker["version"].toString(), "3.1.0");

    const auto record = installedList()["vorn.studio"];
    EXPECT_EQ (record["app"].toString(), "Elvarin Studio");
    EXPECT_EQ (record["version"].toString(), "3.1.0");
    EXPECT_FALSE (record.hasProperty ("bundle"));

    EXPECT_EQ (MenuLauncher::allUsersMenuFolder(), juce::File()) << "test mode makes no menu launcher";
}

TEST_F (ApplyJob, AFailedEntryLeavesTheRecordAsTheAppliedOnesMadeIt)
{
    const auto listFile = root.write ("installed.json", "{\"vorn.other\":{\"version\":\"1.0\"}}   ");
    const auto first = unpackedBundle ("First.vst3", "first");

    // The second entry names a source that exists, so its bundle name alone is at fault. The first
    // is already placed by then and is not rolled back.
    const auto error = apply ({ installPlugin ("First.vst3", first),
                                { "install", "vorn.bad", "1", "Bad.txt", "", "", first.getFullPathName(), {} } });

    EXPECT_EQ (error, "A package named a bundle it shouldn't: Bad.txt");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("First.vst3")), "first") << "earlier entries stay applied";
    // The record agrees with the disk after every entry, so a step stopped between two
    // products never leaves one placed but unrecorded.
    const auto list = installedList();
    EXPECT_EQ (list["vorn.other"]["version"].toString(), "1.0");
    EXPECT_EQ (list["vorn.glass"]["bundle"].toString(), "First.vst3");
    EXPECT_FALSE (list.hasProperty ("vorn.bad"));
    // Looks at plain files directly in the root, where the list lies; the temp and plugin places
    // are folders and don't count. One file therefore means the list alone.
    EXPECT_EQ (root.get().findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file left beside it";
}

TEST_F (ApplyJob, RecordHoldsEveryEntryOfAFinishedJob)
{
    const auto first = unpackedBundle ("First.vst3", "first");
    const auto second = unpackedBundle ("Second.vst3", "second");

    ASSERT_EQ (apply ({ installPlugin ("First.vst3", first),
                        { "install", "vorn.second", "1.5", "Second.vst3", "", "", second.getFullPathName(), {} } }),
               "");

    // Both records must be there at the end: the second entry's write has to build on the list the
    // first one wrote and not on the one read before the job.
    const auto list = installedList();
    EXPECT_EQ (list["vorn.glass"]["bundle"].toString(), "First.vst3");
    EXPECT_EQ (list["vorn.second"]["version"].toString(), "1.5");
    EXPECT_EQ (root.get().findChildFiles (juce::File::findFiles, false).size(), 1) << "only installed.json, no temporary file";
}

TEST_F (ApplyJob, ACopyThatFailsHalfwayKeepsTheOldVersion)
{
    installedBundle ("Glass Verb.vst3", "old");
    const auto listFile = root.write ("installed.json", otherProductJson);
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");
    // A named pipe is neither a file, a folder nor a link, so the copy can't take it over and
    // fails with part of the bundle perhaps already written. It works for every user, where a file
    // without read permission would not stop root.
    ASSERT_EQ (::mkfifo (from.getChildFile ("Contents/pipe").getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from) }), "Couldn't copy Glass Verb.vst3 into the plugin folder");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("Glass Verb.vst3")), "old") << "the old version works on, and no half of the new";
    EXPECT_FALSE (Folders::vst3Folder().getChildFile ("Glass Verb.vst3.installing").exists());
    EXPECT_EQ (listFile.loadFileAsString(), otherProductJson);
}

TEST_F (ApplyJob, AStagingCopyThatCannotBeMadeKeepsTheOldVersionWorking)
{
    // A name whose ".installing" sibling is longer than a file name may be: the copy fails
    // for every user, root included, before the old bundle is touched.
    const auto longName = juce::String::repeatedString ("x", 250) + ".vst3";
    // 250 letters and ".vst3" just fit into 255 bytes, while ".installing" brings the name to 266.
    // The source has a short name, so only the staging copy can fail.
    installedBundle (longName, "old");
    const auto listFile = root.write ("installed.json", otherProductJson);
    const auto from = unpackedBundle ("New.vst3", "new");

    EXPECT_EQ (apply ({ installPlugin (longName, from) }), "Couldn't copy " + longName + " into the plugin folder");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile (longName)), "old");
    EXPECT_EQ (listFile.loadFileAsString(), otherProductJson);
}

TEST_F (ApplyJob, WithoutTheExchangeAKillAtAnyStepLeavesTheOldVersionOrTheNewOne)
{
    // Network home folders and FAT or exFAT drives can't swap two names in one step. Each
    // run stops the placing at one more of its steps, as a kill would (a delete part way
    // through); then comes the next apply, one whose package is gone, so it can only put
    // right what the last one left.
    struct Killed
    {
    };
    const auto bundle = Folders::vst3Folder().getChildFile ("Glass Verb.vst3");
    const auto copyError = juce::String ("Couldn't copy Glass Verb.vst3 into the plugin folder");
    // Counts whatever lies in the plugin folder, the bundle included, so 1 means the bundle alone.
    const auto besideTheBundle = [] {
        return Folders::vst3Folder().findChildFiles (juce::File::findFilesAndDirectories, false).size();
    };

    // Has no upper limit, since the number of steps isn't written down here: with killAt 0 the
    // first rename or remove is stopped, with 2 the third. Once killAt is past the last step the
    // placing finishes, and the break below ends the loop.
    for (int killAt = 0;; ++killAt)
    {
        SCOPED_TRACE ("killed at step " + juce::String (killAt));
        // Each round starts from the same state. What the last round left would otherwise change
        // which steps the placing takes, and so what killAt counts.
        Folders::vst3Folder().deleteRecursively();
        installedBundle ("Glass Verb.vst3", "old");
        const auto from = unpackedBundle ("Glass Verb.vst3", "new");

        int step = 0;
        Placement::FileCalls calls;
        calls.exchange = [] (const juce::File&, const juce::File&) { return FileSystem::ExchangeOutcome::notSupported; };
        // The capture copies the default call before the assignment replaces it, so the wrapper
        // can pass on to it without calling itself. Renames and removes share one counter, which
        // follows the order they really happen in. A throw ends the placing there; a false would
        // be an ordinary failure, which it answers by putting the old bundle back.
        calls.rename = [&, rename = calls.rename] (const juce::File& source, const juce::File& target) {
            if (step++ == killAt)
                throw Killed();
            return rename (source, target);
        };
        calls.remove = [&, remove = calls.remove] (const juce::File& entry) {
            if (step++ == killAt)
            {
                // Deletes the binary but leaves the folders, so the entry still exists with its
                // content gone. A recovery that took the mere presence of such a folder for a
                // whole bundle would be found out by the check of the binary.
                entry.getChildFile ("Contents/x86_64-linux/plugin.so").deleteFile();
                throw Killed();
            }
            remove (entry);
        };

        try
        {
            // Called directly because apply() offers no way to hand in the file calls. The next
            // apply below uses the real ones.
            EXPECT_EQ (Placement::placeCopy ({ tempFolder, UserIdentity::invokingUserId() }, from.getFullPathName(), bundle,
                                             "Glass Verb", copyError, {}, calls),
                       "");
            EXPECT_EQ (binaryOf (bundle), "new");
            EXPECT_EQ (besideTheBundle(), 1) << "nothing left beside it";
            break;
        }
        catch (const Killed&)
        {
        }

        // With the package still there, the next apply would place a new copy and hide a recovery
        // that failed. Without it the job must return the copy error, and whatever is then on disk
        // comes from the recovery alone.
        from.deleteRecursively();
        EXPECT_EQ (apply ({ installPlugin ("Glass Verb.vst3", from) }), copyError);
        const auto onDisk = binaryOf (bundle);
        // Which of the two it is depends on the step, so both are allowed. An empty text would
        // mean that the bundle is missing or has lost its binary.
        EXPECT_TRUE (onDisk == "old" || onDisk == "new") << "found: \"" << onDisk << "\"";
        EXPECT_EQ (besideTheBundle(), 1) << "nothing left beside it";
    }

    // A copy that can't be renamed in puts the old one back.
    Folders::vst3Folder().deleteRecursively();
    installedBundle ("Glass Verb.vst3", "old");
    const auto from = unpackedBundle ("Glass Verb.vst3", "new");
    Placement::FileCalls calls;
    calls.exchange = [] (const juce::File&, const juce::File&) { return FileSystem::ExchangeOutcome::notSupported; };
    // Refuses one rename only, the one that moves the staging copy to the bundle's own name. The
    // others go through to the real call, among them the one that brings the old bundle back.
    calls.rename = [&, rename = calls.rename] (const juce::File& source, const juce::File& target) {
        const auto isTheNewCopy = source.getFileName().endsWith (".installing");
        return ! (isTheNewCopy && target == bundle) && rename (source, target);
    };
    EXPECT_EQ (Placement::placeCopy ({ tempFolder, UserIdentity::invokingUserId() }, from.getFullPathName(), bundle,
                                     "Glass Verb", copyError, {}, calls),
               copyError);
    EXPECT_EQ (binaryOf (bundle), "old");
    EXPECT_EQ (besideTheBundle(), 1) << "nothing left beside it";

    // An old copy waiting beside an empty place that can't be renamed back stays: it is the
    // only copy there is.
    Folders::vst3Folder().deleteRecursively();
    installedBundle ("Glass Verb.vst3.previous", "old");
    Placement::FileCalls refusing;
    refusing.rename = [] (const juce::File&, const juce::File&) { return false; };
    // Every rename is refused and the bundle's own name is empty, so the recovery can't finish its
    // work. It must not go on to clear the waiting copy away as a leftover.
    Placement::recoverLeftovers (bundle, refusing);
    EXPECT_EQ (binaryOf (Placement::previousOf (bundle)), "old");
}

TEST_F (ApplyJob, RefusesNamesThatLeaveTheirFolder)
{
    const auto from = unpackedBundle ("Any.vst3", "x");
    const auto path = from.getFullPathName();

    struct Case
    {
        JobEntry entry;
        juce::String error;
    };
    const juce::String bundleText ("A package named a bundle it shouldn't: ");
    const juce::String folderText ("A package named a folder it shouldn't: ");
    // The source exists, so an install here can fail only for its names. The last three have a
    // good folder name and a bad program name, and the error still names the folder. The name with
    // the escape character is written in two pieces because "d" is a hex digit and would be read
    // as part of "\x1b".
    const Case cases[] = {
        { { "install", "p", "1", "", "", "", path, {} }, bundleText },
        { { "install", "p", "1", "Plugin", "", "", path, {} }, bundleText + "Plugin" },
        { { "install", "p", "1", "../Plugin.vst3", "", "", path, {} }, bundleText + "../Plugin.vst3" },
        { { "install", "p", "1", "a\\b.vst3", "", "", path, {} }, bundleText + "a\\b.vst3" },
        { { "install", "p", "1", "..Plugin.vst3", "", "", path, {} }, bundleText + "..Plugin.vst3" },
        { { "install", "p", "1", "C:Plugin.vst3", "", "", path, {} }, bundleText + "C:Plugin.vst3" },
        { { "remove", "p", "1", "Plug\nin.vst3", "", "", "", {} }, bundleText + "Plug\nin.vst3" },
        { { "install", "p", "1", "", ".", "run", path, {} }, folderText + "." },
        { { "remove", "p", "1", "", "..", "run", "", {} }, folderText + ".." },
        { { "install", "p", "1", "", "Studio/../..", "run", path, {} }, folderText + "Studio/../.." },
        { { "install", "p", "1", "", "Stu\x1b"
                                     "dio",
            "run",
            path,
            {} },
          folderText + "Stu\x1b"
                       "dio" },
        { { "install", "p", "1", "", "Studio", "", path, {} }, folderText + "Studio" },
        { { "install", "p", "1", "", "Studio", "bin/run", path, {} }, folderText + "Studio" },
        { { "install", "p", "1", "", "Studio", "run\tnow", path, {} }, folderText + "Studio" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (apply ({ c.entry }), c.error) << c.entry.bundle << " | " << c.entry.app << " | " << c.entry.exe;

    // The names are checked before anything is made: there is no bundle, no apps folder and no
    // list, for the remove entries as well.
    EXPECT_EQ (Folders::vst3Folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (Folders::appsFolder().exists());
    EXPECT_FALSE (Folders::installedListFile().exists());
}

TEST_F (ApplyJob, TakesSourcesOnlyFromTheUsersPrivateTempFolder)
{
    installedBundle ("Glass Verb.vst3", "old");
    const auto outside = writeFile (root.get(), "elsewhere/Glass Verb.vst3/Contents/x86_64-linux/plugin.so", "evil")
                             .getParentDirectory()
                             .getParentDirectory()
                             .getParentDirectory();
    const auto inside = unpackedBundle ("Glass Verb.vst3", "new");
    const auto linkInside = tempFolder.getChildFile ("link.vst3");
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), linkInside.getFullPathName().toRawUTF8()), 0);

    const juce::String copyText ("Couldn't copy Glass Verb.vst3 into the plugin folder");
    // Kept as text and not as files, so that the ".." and the relative path reach the check as
    // written. The sibling named "-other" would pass a plain comparison of the path's start that
    // forgot the separator.
    const juce::String refusedFroms[] = {
        outside.getFullPathName(),
        tempFolder.getFullPathName() + "-other/Glass Verb.vst3",  // a sibling that shares the name's start
        tempFolder.getFullPathName() + "/../elsewhere/Glass Verb.vst3",
        linkInside.getFullPathName(),  // a link inside pointing out
        "unpacked/Glass Verb.vst3",    // relative
        tempFolder.getFullPathName(),  // the folder itself
        tempFolder.getChildFile ("missing.vst3").getFullPathName(),
        tempFolder.getChildFile ("unpacked/Glass Verb.vst3/Contents/x86_64-linux/plugin.so").getFullPathName(),  // a file
    };

    for (const auto& from : refusedFroms)
        EXPECT_EQ (apply ({ installPlugin ("Glass Verb.vst3", juce::File::createFileWithoutCheckingPath (from)) }), copyText) << from;

    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("Glass Verb.vst3")), "old") << "a refused source takes nothing away";

    // The same source is refused once the folder is open to others, or is only a link to a private folder.
    ASSERT_EQ (::chmod (tempFolder.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_EQ (apply ({ installPlugin ("Glass Verb.vst3", inside) }), copyText);
    // Back to private before the next two checks, which would otherwise be refused for the mode
    // and prove nothing about the link or the owner.
    ASSERT_EQ (::chmod (tempFolder.getFullPathName().toRawUTF8(), 0700), 0);

    const auto linkedTemp = root / "linked-temp";
    ASSERT_EQ (::symlink (tempFolder.getFullPathName().toRawUTF8(), linkedTemp.getFullPathName().toRawUTF8()), 0);
    // The folder behind the link is private and has the right owner, so the refusal can only come
    // from the link itself.
    EXPECT_EQ (applyJobEntries ({ installPlugin ("Glass Verb.vst3", linkedTemp.getChildFile ("unpacked/Glass Verb.vst3")) },
                                TrustedSource { linkedTemp, UserIdentity::invokingUserId() }, everyonesPlaces()),
               copyText);

    EXPECT_EQ (applyJobEntries ({ installPlugin ("Glass Verb.vst3", inside) },
                                TrustedSource { tempFolder, UserIdentity::invokingUserId() + 1 }, everyonesPlaces()),
               copyText)
        << "the folder must belong to the invoking user";

    // The same source now succeeds, which shows that the refusals above were due to the folder,
    // the link or the owner and not to the bundle.
    EXPECT_EQ (apply ({ installPlugin ("Glass Verb.vst3", inside) }), "");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("Glass Verb.vst3")), "new");
}

TEST_F (ApplyJob, TestModeTakesSourcesFromTheTestFoldersTemp)
{
    const auto previous = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {});
    Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", root.get().getFullPathName());

    // ofInvokingUser() isn't told which folder to trust. The bundle lies in this test's temp
    // folder, so the install can succeed only if that is the folder it found.
    const auto error = applyJobEntries ({ installPlugin ("Glass Verb.vst3", unpackedBundle ("Glass Verb.vst3", "new")) },
                                        TrustedSource::ofInvokingUser(), everyonesPlaces());

    Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", previous);
    EXPECT_EQ (error, "");
    EXPECT_EQ (binaryOf (Folders::vst3Folder().getChildFile ("Glass Verb.vst3")), "new");
}

TEST (PlacementNames, InUseNameIsBetweenTheLastSlashAndTheLastDot)
{
    struct Case
    {
        const char* path;
        const char* name;
    };
    // A name like A.B.vst3 is cut at its last dot and gives A.B. In the fourth path nothing after
    // the last slash has a dot, so the whole last part is the name.
    const Case cases[] = {
        { "/usr/local/lib/vst3/Glass Verb.vst3", "Glass Verb" },
        { "/usr/local/lib/vst3/Glass.Verb.vst3", "Glass.Verb" },
        { "GlassVerb.vst3", "GlassVerb" },
        { "/opt/vorn.audio/Studio", "Studio" },  // a dot before the last "/" does not count
    };

    for (const auto& c : cases)
        EXPECT_EQ (PlacementNames::displayNameOf (c.path), c.name) << c.path;
}

TEST (MenuLauncher, ExecLineIsEscapedByTheDesktopEntryRules)
{
    struct Case
    {
        const char* path;
        const char* exec;
    };
    // Two layers of escaping meet here. Inside the quotes a "$" needs a backslash, and the file's
    // string values need each backslash doubled, so "$" comes out with two in front and a single
    // backslash as four. A "%" starts a field code and is doubled instead; the signs in the last
    // path need nothing once quoted.
    const Case cases[] = {
        { "/opt/vorn-audio/Studio/studio", R"("/opt/vorn-audio/Studio/studio")" },
        { "/opt/vorn-audio/Elvarin Studio/run me", R"("/opt/vorn-audio/Elvarin Studio/run me")" },
        { "/opt/a$HOME/x", R"("/opt/a\\$HOME/x")" },
        { "/opt/a\"b/x", R"("/opt/a\\"b/x")" },
        { "/opt/a`id`/x", R"("/opt/a\\`id\\`/x")" },
        { "/opt/a\\b/x", R"("/opt/a\\\\b/x")" },
        { "/opt/100%/x %f", R"("/opt/100%%/x %%f")" },
        { "/opt/it's;&|<>/x", R"("/opt/it's;&|<>/x")" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MenuLauncher::execValueFor (c.path), c.exec) << c.path;
}

TEST (MenuLauncher, LauncherNamesTheAppAndStartsItsProgram)
{
    const auto text = MenuLauncher::launcherText ("Elvarin Studio", juce::File ("/opt/vorn-audio/Elvarin Studio/elvarin-studio"));

    // The group header must be the very first line. The checks below start with a line break, so
    // that a key is matched only at the beginning of a line and not inside another value.
    EXPECT_TRUE (text.startsWith ("[Desktop Entry]\n"));
    EXPECT_TRUE (text.contains ("\nType=Application\n"));
    EXPECT_TRUE (text.contains ("\nName=Elvarin Studio\n"));
    EXPECT_TRUE (text.contains ("\nComment=Elvarin Studio by VORN AUDIO\n"));
    EXPECT_TRUE (text.contains ("\nExec=\"/opt/vorn-audio/Elvarin Studio/elvarin-studio\"\n"));
    EXPECT_TRUE (text.contains ("\nPath=/opt/vorn-audio/Elvarin Studio\n"));

    // The file name is a fixed prefix and the app's name in lower case, with a hyphen for the
    // space.
    EXPECT_EQ (MenuLauncher::launcherFileFor (juce::File ("/usr/local/share/applications"), "Elvarin Studio"),
               juce::File ("/usr/local/share/applications/vorn-audio-elvarin-studio.desktop"));
}
}
