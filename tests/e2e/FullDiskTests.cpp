// Full disks: the Hub's temp folder or the plugin folder on a small file system of the
// test's own (a tmpfs in a private mount namespace). What fills up fails with the text the
// user is meant to read, what was written on the way is gone, and nothing else changed.

#include "e2e/HubSession.h"
#include "install/apply/InstalledRecord.h"
#include "install/apply/JobFile.h"
#include "platform/FileModes.h"
#include "support/Commands.h"
#include "support/FolderSnapshot.h"
#include "support/JsonObject.h"
#include "support/PrivateMounts.h"
#include "support/TempFolder.h"
#include "support/ZipFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// The mount sizes are multiples of this, worked out in 64 bits: 40 * 1024 * kibibyte is 41943040
// bytes, or 40 MiB.
constexpr juce::int64 kibibyte = 1024;

/** Bytes that no compressor can shrink, the same on every run. */
juce::MemoryBlock noise (size_t size, juce::int64 seed)
{
    // The block starts uninitialised and the seed alone decides its bytes. The tests use seeds 1
    // to 4, one for each block, so an old and a new library can't have the same content by
    // accident.
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    random.fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

/** A package with the Penthal Hall bundle holding one file of `content`. */
juce::MemoryBlock bundleZip (const juce::MemoryBlock& content, int compressionLevel)
{
    // The builder takes ownership of the streams it is given. Each stream keeps its own copy of
    // the data (the `true`), because the block for moduleinfo.json is a temporary and `content`
    // belongs to the caller. 22 is the length of the JSON text without its terminating zero.
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("{ \"Version\": \"2.0.0\" }", 22), true), 0,
                      "Penthal Hall.vst3/Contents/Resources/moduleinfo.json", juce::Time::getCurrentTime());
    // Level 0 stores the content as it is, so the package is slightly larger than `content`. Level
    // 9 squeezes zeros to a tiny package that still declares its full unpacked size. The callers
    // pick the level to decide whether the download or the unpacking is what doesn't fit.
    builder.addEntry (new juce::MemoryInputStream (content, true), compressionLevel,
                      "Penthal Hall.vst3/Contents/x86_64-linux/Penthal Hall.so", juce::Time::getCurrentTime());
    return ZipFixtures::written (builder);
}
}

// Runs two installs in one Hub session whose temp folder holds 256 KiB. The first is refused for
// its download, the second for its unpacked size, and after each one the temp folder must be empty
// and everything outside it unchanged.
TEST (EndToEndFullDisk, ATempFolderThatFillsUpFailsTheInstallAndKeepsNothingOfIt)
{
    // Declared before the session and so destroyed after it: the Hub is launched through this
    // object's prefix, and the namespace has to outlast the session that uses it.
    PrivateMounts mounts;
    if (mounts.unavailableReason().isNotEmpty())
        GTEST_SKIP() << "skipped: a small file system for the temp folder needs a private mount namespace ("
                     << mounts.unavailableReason() << ")";

    HubSession::Options options;
    // Puts the Hub inside the namespace. Without the prefix it would see the ordinary temp folder
    // on the machine's disk, and nothing would fill up.
    options.launchPrefix = mounts.prefix();
    bool mounted = false;
    // Runs while the session is being constructed, which is why `mounted` is checked right after
    // the constructor. A failed mount can't be asserted in here, so it is carried out through the
    // captured flag.
    options.prepareTestFolder = [&] (const juce::File& testFolder) {
        // A product already on the computer, which must come through as it was.
        testFolder.getChildFile ("installed.json").replaceWithText ("{ \"marlow\": { \"version\": \"2.0.5\", \"bundle\": \"Marlow.vst3\" } }\n");
        const auto moduleInfo = testFolder.getChildFile ("VST3/Marlow.vst3/Contents/Resources/moduleinfo.json");
        moduleInfo.getParentDirectory().createDirectory();
        moduleInfo.replaceWithText ("{ \"Version\": \"2.0.5\" }");

        const auto temp = testFolder.getChildFile ("temp");
        // The folder has to exist before anything can be mounted on it, so the order matters, and
        // a failure of either step leaves `mounted` false.
        mounted = temp.createDirectory() && mounts.mountEmpty (temp, 256 * kibibyte, 0700);
    };
    HubSession session (options);
    ASSERT_TRUE (mounted);
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    const auto testFolder = session.testFolder();
    const auto temp = testFolder.getChildFile ("temp");
    const juce::Array<juce::File> placesOutsideTemp { testFolder.getChildFile ("VST3"), testFolder.getChildFile ("Apps"),
                                                      testFolder.getChildFile ("installed.json") };
    // Taken once, before both cases, so the second comparison would also catch something the first
    // case left behind. The temp folder is left out because it is checked separately, through the
    // namespace.
    const auto before = folderSnapshot (placesOutsideTemp);
    // The snapshot covers what is on disk; this line covers what the Hub itself reports as
    // installed. Both have to stay the same.
    const auto installedBefore = session.stateLine ("installed");

    struct Case
    {
        const char* what;
        juce::MemoryBlock package;
        juce::String status;  // the start of it: the free space follows
    };
    // The two texts name different folders: a refused download names the temp folder itself, a
    // refused unpack the product's folder inside it. The sizes are 1 MiB and 4 MiB against 256
    // KiB, printed as 1.0 MB and 4.0 MB.
    const std::vector<Case> cases {
        // The catalog's size tells before the first byte.
        { "the download is larger than the file system", bundleZip (noise (1024 * 1024, 1), 0),
          "Not enough space in " + temp.getFullPathName() + ": Penthal Hall needs 1.0 MB, " },
        // Zeros shrink to almost nothing: the download fits, the unpacked bundle doesn't, as
        // the zip's own sizes tell before anything is unpacked.
        { "the package unpacks to more than fits", bundleZip (juce::MemoryBlock (4 * 1024 * 1024, true), 9),
          "Not enough space in " + temp.getChildFile ("penthal-hall").getFullPathName() + ": Penthal Hall needs 4.0 MB, " },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_GT (c.package.getSize(), 0u);
        // Clears what the previous case set on the server before this case's package goes in; the
        // other way round, the reset could take the new package with it.
        ASSERT_TRUE (session.server().control ("reset"));
        ASSERT_TRUE (session.server().control (
            "package", jsonObject ({ { "id", "penthal-hall" }, { "base64", juce::Base64::toBase64 (c.package.getData(), c.package.getSize()) } })));
        ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
        // Also separates the cases. The first one ends with a status that names Penthal Hall, and
        // the wait for "Penthal" below would match that old text at once if the refresh hadn't
        // replaced it.
        ASSERT_TRUE (session.command ("wait status products 20").startsWith ("done waiting")) << session.report();

        ASSERT_TRUE (session.command ("click Install @ penthal-hall").startsWith ("clicked")) << session.report();
        const auto reply = session.command ("wait status Penthal 60");
        ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();

        // The leading newline ties the match to the start of the status line, so the same words
        // elsewhere in the reply don't count.
        EXPECT_TRUE (reply.contains ("\nstatus: " + c.status)) << reply << session.report();
        EXPECT_TRUE (reply.contains ("[error]\n")) << reply;
        EXPECT_TRUE (reply.contains ("\nworking: no\n")) << reply;
        EXPECT_EQ (session.stateLine ("installed"), installedBefore);
        EXPECT_EQ (folderSnapshot (placesOutsideTemp), before);
        // Looked up through the namespace, since the mount is visible only there. The plain path
        // shows the empty folder underneath, and the check would pass whatever the Hub had left.
        EXPECT_EQ (mounts.inside (temp).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0)
            << "what the download wrote is removed";
    }
}

// Here only the plugin folder is small, 512 KiB for a bundle of 1 MiB, so the download and the
// unpacking succeed and the refusal comes from the check on the plugin folder.
TEST (EndToEndFullDisk, APluginFolderTooSmallForTheBundleStopsTheJobBeforePlacing)
{
    PrivateMounts mounts;
    if (mounts.unavailableReason().isNotEmpty())
        GTEST_SKIP() << "skipped: a small plugin folder needs a private mount namespace (" << mounts.unavailableReason() << ")";

    HubSession::Options options;
    options.launchPrefix = mounts.prefix();
    bool mounted = false;
    options.prepareTestFolder = [&] (const juce::File& testFolder) {
        const auto vst3 = testFolder.getChildFile ("VST3");
        mounted = vst3.createDirectory() && mounts.mountEmpty (vst3, 512 * kibibyte);
    };
    HubSession session (options);
    ASSERT_TRUE (mounted);
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    // The download and its unpacking fit the temp folder; the bundle doesn't fit the plugin folder.
    const auto package = bundleZip (noise (1024 * 1024, 4), 0);
    ASSERT_TRUE (session.server().control (
        "package", jsonObject ({ { "id", "penthal-hall" }, { "base64", juce::Base64::toBase64 (package.getData(), package.getSize()) } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (session.command ("wait status products 20").startsWith ("done waiting")) << session.report();

    ASSERT_TRUE (session.command ("click Install @ penthal-hall").startsWith ("clicked")) << session.report();
    // The quotes keep the three words together as one text to wait for.
    const auto reply = session.command ("wait status \"Not enough space\" 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    const auto vst3 = session.testFolder().getChildFile ("VST3");
    // The path tells which check spoke: a refusal over the temp folder would begin with the same
    // words but name another folder.
    EXPECT_TRUE (reply.contains ("\nstatus: Not enough space in " + vst3.getFullPathName() + ": Penthal Hall needs 1.0 MB, ")) << reply;
    EXPECT_TRUE (reply.contains ("\nworking: no\n")) << reply;
    EXPECT_EQ (mounts.inside (vst3).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing was placed";
    // This test starts without an installed list, so its absence at the end means no record was
    // written for the bundle that wasn't placed.
    EXPECT_FALSE (session.testFolder().getChildFile ("installed.json").exists());
}

// Runs the Hub's `--apply` step directly on a job written by hand, without a session or a
// download. The copy itself runs out of room, so the expected error is the one for a failed copy
// and not the "Not enough space" text of the test above.
TEST (EndToEndFullDisk, APluginFolderThatFillsUpWhilePlacingKeepsTheOldVersion)
{
    PrivateMounts mounts;
    if (mounts.unavailableReason().isNotEmpty())
        GTEST_SKIP() << "skipped: a small plugin folder needs a private mount namespace (" << mounts.unavailableReason() << ")";

    TempFolder root;
    const auto temp = root / "temp";
    const auto vst3 = root / "VST3";
    ASSERT_TRUE (temp.createDirectory() && FileModes::setMode (temp, 0700));
    ASSERT_TRUE (vst3.createDirectory());
    ASSERT_TRUE (mounts.mountEmpty (vst3, 1024 * kibibyte));

    // The old version, on the small file system, and its record.
    const auto placed = mounts.inside (vst3);
    const auto oldLibrary = placed.getChildFile ("Corvale One.vst3/Contents/x86_64-linux/Corvale One.so");
    ASSERT_TRUE (oldLibrary.getParentDirectory().createDirectory());
    // 300 KiB of the 1024 KiB are used up, which leaves about 724 KiB for a new library of 2048
    // KiB.
    ASSERT_TRUE (oldLibrary.replaceWithData (noise (300 * 1024, 2).getData(), 300 * 1024));
    ASSERT_TRUE (placed.getChildFile ("Corvale One.vst3/Contents/Resources").createDirectory());
    ASSERT_TRUE (placed.getChildFile ("Corvale One.vst3/Contents/Resources/moduleinfo.json").replaceWithText ("{ \"Version\": \"1.4.1\" }"));
    root.write ("installed.json", "{ \"corvale-one\": { \"version\": \"1.4.1\", \"bundle\": \"Corvale One.vst3\" } }\n");

    // The new version is three times what is left.
    const auto bundle = temp.getChildFile ("corvale-one/unpacked/Corvale One.vst3");
    // The new bundle lies in the temp folder on the ordinary disk, so it takes no room on the
    // small file system until the step starts copying.
    const auto newLibrary = bundle.getChildFile ("Contents/x86_64-linux/Corvale One.so");
    ASSERT_TRUE (newLibrary.getParentDirectory().createDirectory());
    ASSERT_TRUE (newLibrary.replaceWithData (noise (2 * 1024 * 1024, 3).getData(), 2 * 1024 * 1024));
    ASSERT_TRUE (bundle.getChildFile ("Contents/Resources").createDirectory());
    ASSERT_TRUE (bundle.getChildFile ("Contents/Resources/moduleinfo.json").replaceWithText ("{ \"Version\": \"1.4.2\" }"));
    const auto jobFile = JobFile::jobFileIn (temp, juce::Time::currentTimeMillis());
    ASSERT_TRUE (JobFile::writeJobFile (
        jobFile, { { "install", "corvale-one", "1.4.2", "Corvale One.vst3", "", "", bundle.getFullPathName(), {} } }));

    // The folder itself changes (the staging copy came and went): its contents must not.
    const juce::Array<juce::File> watched { placed.getChildFile ("Corvale One.vst3"), root / "installed.json", root / "Apps" };
    const auto before = folderSnapshot (watched);

    juce::String output;
    // `VORN_HUB_TEST_DIR` points the step at `root` for its folders and record, and DISPLAY is
    // removed so that it runs without a screen. The command goes through the namespace to meet the
    // small plugin folder.
    const auto exitCode = mounts.run ({ "/usr/bin/env", "-u", "DISPLAY", "VORN_HUB_TEST_DIR=" + root.get().getFullPathName(),
                                        HubSession::hubProgram().getFullPathName(), "--apply", jobFile.getFullPathName() },
                                      &output, 60000);

    EXPECT_EQ (exitCode, 1) << output;
    // The exit code says only that the step failed. The reason comes from the result file, whose
    // path is derived from the job file's.
    EXPECT_EQ (JobFile::errorFromResultText (JobFile::resultFileFor (jobFile).loadFileAsString()),
               "Couldn't copy Corvale One.vst3 into the plugin folder");
    EXPECT_EQ (folderSnapshot (watched), before) << "the old version, whole, and its record";
    EXPECT_EQ (placed.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no staging copy left behind";
    EXPECT_EQ (InstalledRecord::load (root / "installed.json").getProperty ("corvale-one", {}).getProperty ("version", {}).toString(),
               "1.4.1");
}

// Each package would fit alone, so a check that looks at the free space for one package at a time
// could let all three through. Two unpacks need 48 MiB and the folder has 40 MiB, so at least one
// must be refused.
TEST (EndToEndFullDisk, PackagesUnpackingSideBySideShareTheTempFoldersSpace)
{
    PrivateMounts mounts;
    if (mounts.unavailableReason().isNotEmpty())
        GTEST_SKIP() << "skipped: a small temp folder needs a private mount namespace (" << mounts.unavailableReason() << ")";

    // Room for one 24 MiB unpack beside the downloads, not for two.
    HubSession::Options options;
    options.launchPrefix = mounts.prefix();
    bool mounted = false;
    options.prepareTestFolder = [&] (const juce::File& testFolder) {
        const auto temp = testFolder.getChildFile ("temp");
        mounted = temp.createDirectory() && mounts.mountEmpty (temp, 40 * 1024 * kibibyte, 0700);
    };
    HubSession session (options);
    ASSERT_TRUE (mounted);
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto installedBefore = session.stateLine ("installed");

    // The first three free plugins, which download side by side, each unpack to 24 MiB of
    // zeros from a package of a few kilobytes. Their answers are held back until all three
    // are asked for, so the three unpacks begin together.
    const juce::StringArray ids { "corvale-one", "penthal-hall", "marlow" };
    const juce::StringArray bundles { "Corvale One.vst3", "Penthal Hall.vst3", "Marlow.vst3" };
    for (int i = 0; i < ids.size(); ++i)
    {
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (24 * 1024 * 1024, true), true), 9,
                          bundles[i] + "/Contents/x86_64-linux/" + bundles[i].replace (".vst3", ".so"), juce::Time::getCurrentTime());
        const auto zip = ZipFixtures::written (builder);
        ASSERT_TRUE (session.server().control ("package", jsonObject ({ { "id", ids[i] }, { "base64", juce::Base64::toBase64 (zip.getData(), zip.getSize()) } })));
    }
    // Has to be in place before the install starts, or the first answers could arrive and unpack
    // before the others are even asked for. The 30 seconds outlast the polling below, which sleeps
    // for at most 10 seconds in all.
    ASSERT_TRUE (session.server().control ("stall", jsonObject ({ { "path", "/hub/stand-in/*" }, { "seconds", 30 } })));
    ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (session.command ("wait status products 20").startsWith ("done waiting")) << session.report();

    ASSERT_TRUE (session.command ("click Install all free").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (session.waitForDialog().startsWith ("Install 6 free plugins?")) << session.report();
    ASSERT_TRUE (session.command ("click Install @ dialog").startsWith ("clicked")) << session.report();

    // No reply from the server, or a reply without a count, is taken as not asked yet, so the loop
    // simply tries again.
    const auto asked = [&] (const juce::String& id) {
        const auto reply = session.server().controlReply ("served", jsonObject ({ { "path", "/hub/stand-in/" + id + ".zip" } }));
        return reply.has_value() && (int) reply->getProperty ("requests", 0) > 0;
    };
    for (int i = 0; i < 200 && ! (asked (ids[0]) && asked (ids[1]) && asked (ids[2])); ++i)
        juce::Thread::sleep (50);
    // The loop also ends when its 200 rounds are used up, so the condition is checked once more
    // before the answers are released.
    ASSERT_TRUE (asked (ids[0]) && asked (ids[1]) && asked (ids[2])) << session.report();
    ASSERT_TRUE (session.server().control ("clear", jsonObject ({ { "path", "/hub/stand-in/*" } })));

    const auto reply = session.command ("wait status \"Not enough space\" 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    const auto temp = session.testFolder().getChildFile ("temp");
    // Which of the three is refused depends on timing, so no product is named. The slash after the
    // temp folder still matters: it means a product's folder inside it, as for a refused unpack,
    // and not the temp folder itself, as for a refused download.
    EXPECT_TRUE (reply.contains ("\nstatus: Not enough space in " + temp.getFullPathName() + "/")) << reply;
    // Cuts the reply down to the status line first, so that " needs " can't be found in some other
    // line.
    EXPECT_TRUE (reply.fromFirstOccurrenceOf ("\nstatus: ", false, false).upToFirstOccurrenceOf ("\n", false, false).contains (" needs "))
        << reply;
    EXPECT_TRUE (reply.contains ("\nworking: no\n")) << reply;
    // One refusal stops the whole batch: a package that did fit must not show up as installed
    // either.
    EXPECT_EQ (session.stateLine ("installed"), installedBefore) << "nothing was placed";
}
