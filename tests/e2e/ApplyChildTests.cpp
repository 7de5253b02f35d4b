// The administrator step as its own process: the real Hub program run with --apply on a job
// file, as the elevation prompt would start it (minus the prompt), in a test folder.

#include "e2e/HubSession.h"
#include "install/apply/InstalledRecord.h"
#include "install/apply/JobFile.h"
#include "install/unpack/ZipUnpack.h"
#include "platform/FileModes.h"
#include "support/Commands.h"
#include "support/FolderSnapshot.h"
#include "support/SpawnedProcess.h"
#include "support/StudioHost.h"
#include "support/TempFolder.h"
#include "support/UnpackedBundle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include <csignal>

namespace
{
/** A test folder as the Hub leaves it before the apply step: the user's private temp folder
    holding an unpacked bundle (with an executable library and a link) and the job file. */
class ApplyChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (tempFolder.createDirectory());
        ASSERT_TRUE (FileModes::setMode (tempFolder, 0700));
    }

    /** A bundle folder below `parent`, as a package unpacks it. */
    static juce::File unpackedBundle (const juce::File& parent) { return makeUnpackedBundle (parent); }

    static JobEntry installEntry (const juce::File& from)
    {
        return { "install", "corvale-one", "1.4.2", "Corvale One.vst3", "", "", from.getFullPathName(), {} };
    }

    /** Runs the Hub program's --apply mode on the job file, without a display, in test mode
        on this folder. Returns its exit code. */
    int runApply (const juce::File& jobFile) const
    {
        juce::String output;
        const auto exitCode = runCommand ({ "/usr/bin/env", "-u", "DISPLAY", "VORN_HUB_TEST_DIR=" + root.get().getFullPathName(),
                                            HubSession::hubProgram().getFullPathName(), "--apply", jobFile.getFullPathName() },
                                          &output, 60000);
        lastOutput = output;
        return exitCode;
    }

    juce::File jobFileInTemp() const { return JobFile::jobFileIn (tempFolder, juce::Time::currentTimeMillis()); }

    /** The job file with one entry installing `from`; a default File when it couldn't be written. */
    static juce::File writeJob (const juce::File& jobFile, const juce::File& from)
    {
        return JobFile::writeJobFile (jobFile, { installEntry (from) }) ? jobFile : juce::File();
    }

    /** What the worker would make of the result file the step left. */
    static juce::String resultOf (const juce::File& jobFile)
    {
        return JobFile::errorFromResultText (JobFile::resultFileFor (jobFile).loadFileAsString());
    }

    TempFolder root;
    juce::File tempFolder = root / "temp";
    juce::File vst3Folder = root / "VST3";
    mutable juce::String lastOutput;
};
}

TEST_F (ApplyChild, PlacesTheBundleAndRecordsIt)
{
    const auto jobFile = writeJob (jobFileInTemp(), unpackedBundle (tempFolder.getChildFile ("corvale-one/unpacked")));
    ASSERT_TRUE (jobFile.existsAsFile());

    ASSERT_EQ (runApply (jobFile), 0) << lastOutput;

    EXPECT_EQ (JobFile::resultFileFor (jobFile).loadFileAsString(), "ok");
    EXPECT_EQ (resultOf (jobFile), "");

    const auto placed = vst3Folder.getChildFile ("Corvale One.vst3");
    EXPECT_EQ (placed.getChildFile ("Contents/Resources/moduleinfo.json").loadFileAsString(), "{ \"Version\": \"1.4.2\" }");
    EXPECT_EQ (FileModes::getMode (placed.getChildFile ("Contents/x86_64-linux/Corvale One.so")), 0755);
    EXPECT_TRUE (FileModes::isSymbolicLink (placed.getChildFile ("Contents/current")));
    EXPECT_EQ (FileModes::readLink (placed.getChildFile ("Contents/current")), "x86_64-linux");

    const auto record = InstalledRecord::load (root / "installed.json").getProperty ("corvale-one", {});
    EXPECT_EQ (record.getProperty ("version", {}).toString(), "1.4.2");
    EXPECT_EQ (record.getProperty ("bundle", {}).toString(), "Corvale One.vst3");
    EXPECT_FALSE ((root / "Apps").exists());
}

TEST_F (ApplyChild, AnInstalledListItCantReadIsKeptAsideAndTheHubIsTold)
{
    const auto broken = juce::String ("{ \"marlow\": { \"version\": \"2.0.5\", \"bundle\": \"Marlow.vst3\" }, }\n");
    root.write ("installed.json", broken);
    const auto jobFile = writeJob (jobFileInTemp(), unpackedBundle (tempFolder.getChildFile ("corvale-one/unpacked")));
    ASSERT_TRUE (jobFile.existsAsFile());

    ASSERT_EQ (runApply (jobFile), 0) << lastOutput;
    EXPECT_EQ (resultOf (jobFile), "");

    const auto keptAside = root.get().findChildFiles (juce::File::findFiles, false, "installed.unreadable-*.json");
    ASSERT_EQ (keptAside.size(), 1);
    EXPECT_EQ (keptAside[0].loadFileAsString(), broken);
    EXPECT_EQ (JobFile::notesFromText (JobFile::notesFileFor (jobFile).loadFileAsString()),
               juce::StringArray ("installed.json couldn't be read, so it was kept as " + keptAside[0].getFileName() + " in "
                                  + root.get().getFullPathName()));
    EXPECT_EQ (InstalledRecord::load (root / "installed.json").getProperty ("corvale-one", {}).getProperty ("version", {}).toString(), "1.4.2");
}

TEST_F (ApplyChild, RefusesWhatDoesNotComeFromThePrivateTempFolder)
{
    struct Case
    {
        const char* what;
        std::function<juce::File()> arrange;  // returns the job file to run
        juce::String result;                  // what the worker reads from the result file
    };

    const std::vector<Case> cases {
        { "a bundle outside the temp folder",
          [this] { return writeJob (jobFileInTemp(), unpackedBundle (root / "elsewhere")); },
          "Couldn't copy Corvale One.vst3 into the plugin folder" },
        { "a job file outside the temp folder",
          [this] {
              (root / "elsewhere").createDirectory();
              return writeJob (JobFile::jobFileIn (root / "elsewhere", juce::Time::currentTimeMillis()),
                               unpackedBundle (tempFolder.getChildFile ("corvale-one/unpacked")));
          },
          // Nor does it write a result anywhere but there, so the worker would find none.
          JobFile::unfinishedText },
        { "a temp folder that others may enter",
          [this] {
              const auto jobFile = writeJob (jobFileInTemp(), unpackedBundle (tempFolder.getChildFile ("corvale-one/unpacked")));
              return FileModes::setMode (tempFolder, 0755) ? jobFile : juce::File();
          },
          JobFile::unfinishedText },
    };

    // A computer with one product on it, which must come through every refusal as it was.
    root.write ("installed.json", "{ \"marlow\": { \"version\": \"2.0.5\", \"bundle\": \"Marlow.vst3\" } }\n");
    root.write ("VST3/Marlow.vst3/Contents/Resources/moduleinfo.json", "{ \"Version\": \"2.0.5\" }");
    const juce::Array<juce::File> placed { vst3Folder, root / "Apps", root / "installed.json" };
    const auto before = folderSnapshot (placed);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto jobFile = c.arrange();
        ASSERT_TRUE (jobFile.existsAsFile());

        EXPECT_EQ (runApply (jobFile), 1) << lastOutput;
        EXPECT_EQ (resultOf (jobFile), c.result);
        EXPECT_EQ (folderSnapshot (placed), before);

        (root / "elsewhere").deleteRecursively();
        tempFolder.deleteRecursively();
        ASSERT_TRUE (tempFolder.createDirectory());
        ASSERT_TRUE (FileModes::setMode (tempFolder, 0700));
    }
}

TEST_F (ApplyChild, AKillAtAnyMomentLeavesTheOldVersionOrTheNewOneWhole)
{
    // Each version's bundle has many files, each naming its version, so a half-placed
    // bundle would show as a mix or a shortfall.
    constexpr int fileCount = 400;
    const auto writeVersion = [] (const juce::File& bundle, const juce::String& version) {
        bundle.getChildFile ("Contents/Resources").createDirectory();
        for (int i = 0; i < fileCount; ++i)
            bundle.getChildFile ("Contents/Resources/part-" + juce::String (i) + ".bin")
                .replaceWithText (version + juce::String::repeatedString (" ", 4096));
        bundle.getChildFile ("Contents/Resources/moduleinfo.json").replaceWithText ("{ \"Version\": \"" + version + "\" }");
        return bundle;
    };

    /** "1.0.0" or "2.0.0" when the bundle is that version whole; a description otherwise. */
    const auto versionOnDisk = [] (const juce::File& bundle) -> juce::String {
        juce::StringArray versions;
        int files = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (bundle.getChildFile ("Contents/Resources"), false, "part-*"))
        {
            ++files;
            versions.addIfNotAlreadyThere (entry.getFile().loadFileAsString().upToFirstOccurrenceOf (" ", false, false));
        }
        if (files == fileCount && versions.size() == 1)
            return versions[0];
        return juce::String (files) + " files of versions " + versions.joinIntoString (", ");
    };

    const auto from = writeVersion (tempFolder.getChildFile ("unpacked/Kill Test.vst3"), "2.0.0");
    const auto jobFile = jobFileInTemp();
    ASSERT_TRUE (JobFile::writeJobFile (jobFile, { { "install", "vorn.kill", "2.0.0", "Kill Test.vst3", "", "", from.getFullPathName(), {} } }));
    const auto bundle = vst3Folder.getChildFile ("Kill Test.vst3");
    const auto listFile = root / "installed.json";

    const auto installOldVersion = [&] {
        vst3Folder.deleteRecursively();
        writeVersion (bundle, "1.0.0");
        listFile.replaceWithText (R"({ "vorn.kill": { "version": "1.0.0", "bundle": "Kill Test.vst3" } })");
    };

    // How long a whole step takes here, to spread the kills over it.
    installOldVersion();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    ASSERT_EQ (runApply (jobFile), 0) << lastOutput;
    const auto wholeStepMs = juce::Time::getMillisecondCounterHiRes() - started;
    ASSERT_EQ (versionOnDisk (bundle), "2.0.0");

    std::map<juce::String, int> outcomes;
    juce::Random random (20261214);
    for (int run = 0; run < 12; ++run)
    {
        installOldVersion();
        juce::StringPairArray environment;
        environment.set ("VORN_HUB_TEST_DIR", root.get().getFullPathName());
        {
            SpawnedProcess step ({ HubSession::hubProgram().getFullPathName(), "--apply", jobFile.getFullPathName() },
                                 root / "apply.log", environment);
            juce::Thread::sleep ((int) (random.nextDouble() * wholeStepMs * 1.1));
            ::kill (step.getPid(), SIGKILL);
        }

        const auto onDisk = versionOnDisk (bundle);
        SCOPED_TRACE ("run " + juce::String (run));
        EXPECT_TRUE (onDisk == "1.0.0" || onDisk == "2.0.0") << onDisk;
        const auto recorded = juce::JSON::parse (listFile)["vorn.kill"]["version"].toString();
        if (onDisk == "1.0.0")
        {
            EXPECT_EQ (recorded, "1.0.0") << "the record never names a version that isn't there";
        }
        ++outcomes[onDisk];
    }

    std::cout << "kill points: " << outcomes["1.0.0"] << " left the old version, " << outcomes["2.0.0"]
              << " the new one (a whole step took " << juce::roundToInt (wholeStepMs) << " ms)" << std::endl;
}

TEST_F (ApplyChild, AFolderSwappedForALinkDuringTheCopyNeverLetsItReadOutside)
{
    // What only the administrator may read, outside the user's temp folder.
    const auto secret = root / "secret";
    root.write ("secret/inside.txt", "ROOT-ONLY");
    ASSERT_TRUE (FileModes::setMode (secret, 0700));

    constexpr int folderCount = 60, filesPerFolder = 25;
    const auto from = tempFolder.getChildFile ("unpacked/Race.vst3");
    for (int folder = 0; folder < folderCount; ++folder)
        for (int file = 0; file < filesPerFolder; ++file)
            root.write ("temp/unpacked/Race.vst3/Contents/Resources/d" + juce::String (folder) + "/f" + juce::String (file) + ".txt", "plain");
    const auto jobFile = jobFileInTemp();
    ASSERT_TRUE (JobFile::writeJobFile (jobFile, { { "install", "vorn.race", "1.0.0", "Race.vst3", "", "", from.getFullPathName(), {} } }));

    // The user's side: folders keep turning into links to the secret and back while the
    // administrator's step copies the tree.
    std::atomic<bool> isDone { false };
    std::thread swapper ([&] {
        juce::Random random (7);
        while (! isDone)
        {
            const auto folder = from.getChildFile ("Contents/Resources/d" + juce::String (random.nextInt (folderCount))).getFullPathName();
            const auto aside = folder + ".aside";
            if (::rename (folder.toRawUTF8(), aside.toRawUTF8()) != 0)
                continue;
            (void) ::symlink (secret.getFullPathName().toRawUTF8(), folder.toRawUTF8());
            std::this_thread::sleep_for (std::chrono::microseconds (300));
            ::unlink (folder.toRawUTF8());
            ::rename (aside.toRawUTF8(), folder.toRawUTF8());
        }
    });

    int filesCopied = 0, runsThatFinished = 0;
    for (int run = 0; run < 10; ++run)
    {
        vst3Folder.deleteRecursively();
        if (runApply (jobFile) == 0 && resultOf (jobFile).isEmpty())
            ++runsThatFinished;

        // Every regular file that reached the plugin folder, links not followed.
        std::error_code error;
        for (auto entry = std::filesystem::recursive_directory_iterator (vst3Folder.getFullPathName().toStdString(), error);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment (error))
        {
            if (! entry->is_regular_file() || entry->is_symlink())
                continue;
            ++filesCopied;
            EXPECT_FALSE (juce::File (entry->path().string()).loadFileAsString().contains ("ROOT-ONLY")) << entry->path();
        }
    }
    isDone = true;
    swapper.join();

    std::cout << "race runs: " << filesCopied << " files copied in 10 runs (" << runsThatFinished
              << " finished, the others refused a changed tree), nothing from outside the temp folder" << std::endl;
}

TEST_F (ApplyChild, ARealPluginItPlacesLoadsInAHost)
{
    // The real Corvale One package, unpacked by the Hub's own unpacker as the worker does.
    const auto package = MakerServerProcess::demoSiteFolder().getChildFile ("hub/packages/corvale-one-1.4.2.zip");
    const auto unpacked = tempFolder.getChildFile ("corvale-one/unpacked");
    ASSERT_TRUE (unpacked.createDirectory());
    ASSERT_EQ (unpackZip (package, unpacked), "");

    const auto jobFile = writeJob (jobFileInTemp(), unpacked.getChildFile ("Corvale One.vst3"));
    ASSERT_EQ (runApply (jobFile), 0) << lastOutput;
    EXPECT_EQ (resultOf (jobFile), "");

    const auto host = HostScan::of ({ vst3Folder });
    EXPECT_EQ (host.versions, (std::map<juce::String, juce::String> { { "Corvale One", "1.4.2" } })) << host.output;
    EXPECT_TRUE (host.failures.empty()) << host.output;
    EXPECT_EQ (InstalledRecord::load (root / "installed.json").getProperty ("corvale-one", {}).getProperty ("version", {}).toString(), "1.4.2");
}
