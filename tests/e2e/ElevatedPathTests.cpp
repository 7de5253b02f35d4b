// The administrator step through the real elevation: pkexec, polkit's authority service
// and a system message bus, started for each test inside a mount namespace of the tests'
// own. Empty file systems lie over the plugin folder, the apps folder and the installed
// list's folder, so the machine's own are never touched, and the test users exist only
// in the namespace's copy of the user files. Needs root; skips with the reason otherwise.

#include "e2e/HubSession.h"
#include "install/apply/InstalledRecord.h"
#include "install/apply/JobFile.h"
#include "platform/FileModes.h"
#include "support/PrivateMounts.h"
#include "support/SpawnedProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace
{
const juce::File pluginFolder ("/usr/local/lib/vst3");
const juce::File appsFolder ("/opt/vorn-audio");
const juce::File recordFolder ("/var/lib/TevAudio");
const juce::File busFolder ("/run/dbus");
const juce::File rulesFolder ("/etc/polkit-1/rules.d");
const juce::File polkitService ("/usr/lib/polkit-1/polkitd");

const juce::String refusedText ("The system didn't get permission to install. Nothing was changed");
const juce::String couldNotStartText ("The installer couldn't start");

/** A user that exists only inside the namespace. */
struct TestUser
{
    juce::String name;
    int id = 0;
    juce::File home;

    juce::File tempFolder() const { return home.getChildFile (".cache/TevAudioHub"); }
};

int firstFreeUserId (int from)
{
    while (getpwuid ((uid_t) from) != nullptr)
        ++from;
    return from;
}

juce::uint32 ownerOf (const juce::File& file)
{
    struct stat info
    {};
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_uid : 0xffffffffu;
}

bool giveTo (const juce::File& file, int userId)
{
    return lchown (file.getFullPathName().toRawUTF8(), (uid_t) userId, (gid_t) userId) == 0;
}

/** Copies the file from /etc with `extra` lines added, to be mounted over the original. The
    copies sit in a folder only root may enter and keep the originals' modes: one of them
    holds the machine's password hashes. */
juce::File withLines (const TempFolder& scratch, const juce::String& name, const juce::StringArray& extra)
{
    const auto original = juce::File ("/etc").getChildFile (name);
    auto text = original.loadFileAsString();
    if (text.isNotEmpty() && ! text.endsWithChar ('\n'))
        text << "\n";
    text << extra.joinIntoString ("\n") << "\n";

    const auto folder = scratch / "etc";
    if (! folder.isDirectory() && ! (folder.createDirectory() && FileModes::setMode (folder, 0700)))
        return {};
    const auto copy = folder.getChildFile (name);
    if (! copy.replaceWithText (text, false, false, nullptr) || ! FileModes::setMode (copy, FileModes::getMode (original)))
        return {};
    return copy;
}

class ElevatedPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto& reason = mounts.unavailableReason(); reason.isNotEmpty())
            GTEST_SKIP() << "skipped: the real elevated path needs a private mount namespace (" << reason << ")";
        for (auto tool : { "/usr/bin/pkexec", "/usr/bin/dbus-daemon", "/usr/bin/dbus-send", "/usr/bin/setpriv" })
            if (! juce::File (tool).existsAsFile())
                GTEST_SKIP() << "skipped: " << tool << " is not installed";
        if (! polkitService.existsAsFile())
            GTEST_SKIP() << "skipped: polkit's authority service is not installed";

        ASSERT_TRUE (FileModes::setMode (scratch.get(), 0755));
        allowed = makeUser ("vorn-allowed", firstFreeUserId (61000));
        refused = makeUser ("vorn-refused", firstFreeUserId (allowed.id + 1));

        juce::StringArray passwd, group, shadow;
        for (auto* user : { &allowed, &refused })
        {
            passwd.add (user->name + ":x:" + juce::String (user->id) + ":" + juce::String (user->id) + "::"
                        + user->home.getFullPathName() + ":/bin/sh");
            group.add (user->name + ":x:" + juce::String (user->id) + ":");
            shadow.add (user->name + ":!:19000:0:99999:7:::");
        }
        for (auto [name, lines] : { std::pair { "passwd", passwd }, { "group", group }, { "shadow", shadow } })
            ASSERT_TRUE (mounts.bindOver (withLines (scratch, name, lines), juce::File ("/etc").getChildFile (name)));

        for (auto& folder : { busFolder, rulesFolder, pluginFolder, appsFolder, recordFolder })
        {
            // A missing mount point is made on the machine and taken away again afterwards.
            if (! folder.isDirectory())
            {
                ASSERT_TRUE (folder.createDirectory()) << folder.getFullPathName();
                madeMountPoints.add (folder);
            }
            ASSERT_TRUE (mounts.mountEmpty (folder, 16 * 1024 * 1024)) << folder.getFullPathName();
        }

        // One user may run the apply step as administrator without a password, the other
        // is refused outright, as a site's policy would say.
        const auto rules = mounts.inside (rulesFolder.getChildFile ("50-vorn-tests.rules"));
        juce::StringArray lines { "polkit.addRule (function (action, subject) {",
                                  "    if (action.id != \"org.freedesktop.policykit.exec\") return;",
                                  "    if (subject.user == \"" + allowed.name + "\") return polkit.Result.YES;",
                                  "    if (subject.user == \"" + refused.name + "\") return polkit.Result.NO;", "});" };
        ASSERT_TRUE (rules.replaceWithText (lines.joinIntoString ("\n") + "\n"));
        ASSERT_TRUE (FileModes::setMode (rules, 0644));
    }

    void TearDown() override
    {
        polkit.reset();
        bus.reset();
        for (auto& folder : madeMountPoints)
            folder.deleteFile();  // only ever an empty folder: the files went with the mount
    }

    TestUser makeUser (const juce::String& name, int id)
    {
        TestUser user { name, id, scratch / ("home-" + name) };
        EXPECT_TRUE (user.home.createDirectory());
        EXPECT_TRUE (FileModes::setMode (user.home, 0700));
        EXPECT_TRUE (giveTo (user.home, id));
        return user;
    }

    /** Starts the system message bus and polkit's authority service in the namespace. */
    bool startAuthority() { return startBus() && startPolkit(); }

    bool startBus()
    {
        bus = std::make_unique<SpawnedProcess> (words ({ "/usr/bin/dbus-daemon", "--system", "--nofork", "--nopidfile" }),
                                                scratch / "dbus.log");
        return waitFor ([this] { return mounts.inside (busFolder.getChildFile ("system_bus_socket")).exists(); });
    }

    bool startPolkit()
    {
        polkit = std::make_unique<SpawnedProcess> (words ({ polkitService.getFullPathName(), "--no-debug" }), scratch / "polkitd.log");
        return waitFor ([this] {
            juce::String output;
            mounts.run ({ "/usr/bin/dbus-send", "--system", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.PolicyKit1" },
                        &output, 5000);
            return output.contains ("boolean true");
        });
    }

    juce::StringArray words (const juce::StringArray& command) const
    {
        auto all = mounts.prefix();
        all.addArray (command);
        return all;
    }

    /** Runs `command` as `user`, with only a home, a search path and `environment` (NAME=value
        words), as a desktop session would start the Hub. */
    juce::String runAs (const TestUser& user, const juce::StringArray& command, int* exitCode = nullptr,
                        const juce::StringArray& environment = {}) const
    {
        juce::StringArray asUser { "/usr/bin/setpriv", "--reuid=" + juce::String (user.id), "--regid=" + juce::String (user.id),
                                   "--clear-groups", "/usr/bin/env", "-i", "HOME=" + user.home.getFullPathName(),
                                   "PATH=/usr/bin:/bin" };
        asUser.addArray (environment);
        asUser.addArray (command);
        juce::String output;
        const auto code = mounts.run (asUser, &output, 60000);
        if (exitCode != nullptr)
            *exitCode = code;
        return output;
    }

    /** What the probe reports after going through pkexec as `user`. */
    juce::String installAs (const TestUser& user, const juce::StringArray& extra = {}, const juce::StringArray& environment = {}) const
    {
        juce::StringArray command { probe().getFullPathName(), HubSession::hubProgram().getFullPathName() };
        command.addArray (extra);
        const auto output = runAs (user, command, nullptr, environment);
        if (! output.contains ("result: "))
            return "(no result) " + output;
        return output.fromLastOccurrenceOf ("result: ", false, false).trimEnd();
    }

    /** The probe, copied where the test users may run it (the build folder may be private). */
    juce::File probe() const
    {
        const auto copy = scratch / "bin/vorn-elevated-probe";
        if (! copy.existsAsFile())
        {
            copy.getParentDirectory().createDirectory();
            FileModes::setMode (copy.getParentDirectory(), 0755);
            juce::File (VORN_ELEVATED_PROBE).copyFileTo (copy);
            FileModes::setMode (copy, 0755);
        }
        return copy;
    }

    juce::File placed (const juce::String& relative) const { return mounts.inside (pluginFolder.getChildFile (relative)); }
    juce::File installedList() const { return mounts.inside (recordFolder.getChildFile ("Hub/installed.json")); }

    bool nothingPlaced() const
    {
        return mounts.inside (pluginFolder).getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0
            && mounts.inside (appsFolder).getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0
            && ! installedList().exists();
    }

    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            if (condition())
                return true;
            juce::Thread::sleep (50);
        }
        return false;
    }

    TempFolder scratch;
    PrivateMounts mounts;
    TestUser allowed, refused;
    juce::Array<juce::File> madeMountPoints;
    std::unique_ptr<SpawnedProcess> bus, polkit;
};
}

TEST_F (ElevatedPath, AnAllowedUserGetsTheBundlePlacedAsAdministrator)
{
    ASSERT_TRUE (startAuthority()) << (scratch / "polkitd.log").loadFileAsString();

    EXPECT_EQ (installAs (allowed), "");

    const auto library = placed ("Corvale One.vst3/Contents/x86_64-linux/Corvale One.so");
    const auto moduleInfo = placed ("Corvale One.vst3/Contents/Resources/moduleinfo.json");
    EXPECT_EQ (library.loadFileAsString(), "library");
    EXPECT_EQ (FileModes::getMode (library), 0755);
    EXPECT_EQ (FileModes::getMode (moduleInfo), 0644);
    EXPECT_EQ (ownerOf (library), 0u) << "placed by the administrator, not the user";
    EXPECT_EQ (ownerOf (placed ("Corvale One.vst3")), 0u);

    const auto record = InstalledRecord::load (installedList()).getProperty ("corvale-one", {});
    EXPECT_EQ (record.getProperty ("version", {}).toString(), "1.4.2");
    EXPECT_EQ (record.getProperty ("bundle", {}).toString(), "Corvale One.vst3");
    EXPECT_EQ (ownerOf (installedList()), 0u);

    // The worker's job and result files are gone; the user's folder is still the user's.
    EXPECT_TRUE (allowed.tempFolder().findChildFiles (juce::File::findFiles, false, "*.json").isEmpty());
    EXPECT_EQ (ownerOf (allowed.tempFolder()), (juce::uint32) allowed.id);
}

TEST_F (ElevatedPath, ARecordItCantReadIsKeptAsideAndTheWorkerIsTold)
{
    ASSERT_TRUE (startAuthority()) << (scratch / "polkitd.log").loadFileAsString();
    const juce::String broken = "{ \"marlow\": { \"version\": \"2.0.5\", \"bundle\": \"Marlow.vst3\" }, }\n";
    ASSERT_TRUE (installedList().getParentDirectory().createDirectory());
    ASSERT_TRUE (installedList().replaceWithText (broken, false, false, nullptr));

    const auto output = runAs (allowed, { probe().getFullPathName(), HubSession::hubProgram().getFullPathName() });

    EXPECT_TRUE (output.contains ("result: \n")) << output;
    const auto keptAside = installedList().getParentDirectory().findChildFiles (juce::File::findFiles, false, "installed.unreadable-*.json");
    ASSERT_EQ (keptAside.size(), 1) << output;
    EXPECT_EQ (keptAside[0].loadFileAsString(), broken);
    EXPECT_EQ (ownerOf (keptAside[0]), 0u);
    EXPECT_TRUE (output.contains ("note: installed.json couldn't be read, so it was kept as " + keptAside[0].getFileName() + " in "
                                  + recordFolder.getChildFile ("Hub").getFullPathName() + "\n"))
        << output;
    EXPECT_EQ (InstalledRecord::load (installedList()).getProperty ("corvale-one", {}).getProperty ("version", {}).toString(), "1.4.2");
    EXPECT_TRUE (allowed.tempFolder().findChildFiles (juce::File::findFiles, false, "*.notes").isEmpty()) << "read and removed";
}

TEST_F (ElevatedPath, ARefusalOrNoAuthorityChangesNothing)
{
    // Without a message bus there is nobody to ask.
    EXPECT_EQ (installAs (allowed), couldNotStartText);
    EXPECT_TRUE (nothingPlaced());

    // A bus, but no authority service on it, nor one the bus could start.
    ASSERT_TRUE (mounts.mountEmpty (juce::File ("/usr/share/dbus-1/system-services"), 1024 * 1024));
    ASSERT_TRUE (startBus()) << (scratch / "dbus.log").loadFileAsString();
    EXPECT_EQ (installAs (allowed), couldNotStartText);
    EXPECT_TRUE (nothingPlaced());

    ASSERT_TRUE (startPolkit()) << (scratch / "polkitd.log").loadFileAsString();
    EXPECT_EQ (installAs (refused), refusedText);
    EXPECT_TRUE (nothingPlaced());
}

TEST_F (ElevatedPath, TheAdministratorStepTakesNothingFromOutsideTheUsersPrivateFolder)
{
    ASSERT_TRUE (startAuthority()) << (scratch / "polkitd.log").loadFileAsString();

    // A bundle of the user's own, but outside the private temp folder.
    const auto outside = scratch / "outside/Corvale One.vst3";
    scratch.write ("outside/Corvale One.vst3/Contents/Resources/moduleinfo.json", "{ \"Version\": \"1.4.2\" }");
    for (auto& file : (scratch / "outside").findChildFiles (juce::File::findFilesAndDirectories, true))
        ASSERT_TRUE (giveTo (file, allowed.id));
    ASSERT_TRUE (giveTo (scratch / "outside", allowed.id));
    EXPECT_EQ (installAs (allowed, { "--from", outside.getFullPathName() }), "Couldn't copy Corvale One.vst3 into the plugin folder");
    EXPECT_TRUE (nothingPlaced());

    // The temp folder is a link to another folder of the user's: the step neither reads the
    // job through it nor writes a result there.
    const auto elsewhere = allowed.home.getChildFile ("elsewhere");
    ASSERT_EQ (runAs (allowed, { "/bin/mkdir", "-p", "-m", "700", elsewhere.getFullPathName(),
                                 allowed.home.getChildFile (".cache").getFullPathName() }),
               "");
    ASSERT_TRUE (allowed.tempFolder().deleteRecursively());
    ASSERT_TRUE (elsewhere.createSymbolicLink (allowed.tempFolder(), true));
    ASSERT_TRUE (lchown (allowed.tempFolder().getFullPathName().toRawUTF8(), (uid_t) allowed.id, (gid_t) allowed.id) == 0);
    EXPECT_EQ (installAs (allowed), JobFile::unfinishedText);
    EXPECT_TRUE (nothingPlaced());
    ASSERT_TRUE (allowed.tempFolder().deleteFile());

    // A job another user left in that user's own temp folder, named by the allowed user.
    const auto othersJob = runAs (refused, { probe().getFullPathName(), HubSession::hubProgram().getFullPathName(), "--job-only" })
                               .trim()
                               .fromLastOccurrenceOf ("\n", false, false);
    ASSERT_TRUE (othersJob.startsWith (refused.tempFolder().getFullPathName())) << othersJob;
    int exitCode = -1;
    runAs (allowed, { "/usr/bin/pkexec", "--disable-internal-agent", HubSession::hubProgram().getFullPathName(), "--apply", othersJob },
           &exitCode);
    EXPECT_EQ (exitCode, 1);
    EXPECT_TRUE (nothingPlaced());
    EXPECT_FALSE (JobFile::resultFileFor (juce::File (othersJob)).exists());
}

TEST_F (ElevatedPath, ACacheFolderOutsideTheHomeWorksWhileNoOtherUserMayWriteAboveIt)
{
    ASSERT_TRUE (startAuthority()) << (scratch / "polkitd.log").loadFileAsString();

    // The user keeps the cache elsewhere; pkexec hands the step none of that environment.
    const auto caches = scratch / "caches";
    const auto cache = caches.getChildFile ("vorn-allowed");
    ASSERT_TRUE (cache.createDirectory());
    ASSERT_TRUE (FileModes::setMode (caches, 0755));
    ASSERT_TRUE (giveTo (cache, allowed.id));
    const juce::StringArray environment { "XDG_CACHE_HOME=" + cache.getFullPathName() };

    EXPECT_EQ (installAs (allowed, {}, environment), "");
    EXPECT_EQ (placed ("Corvale One.vst3/Contents/Resources/moduleinfo.json").loadFileAsString(), "{ \"Version\": \"1.4.2\" }");
    EXPECT_EQ (InstalledRecord::load (installedList()).getProperty ("corvale-one", {}).getProperty ("version", {}).toString(), "1.4.2");
    EXPECT_TRUE (cache.getChildFile ("TevAudioHub").findChildFiles (juce::File::findFiles, false, "*.json").isEmpty());
    EXPECT_FALSE (allowed.tempFolder().exists()) << "nothing went to the default cache folder";

    // The same folder under one that every user may write to: another user could swap the
    // temp folder for one of their own, so the step takes nothing from it.
    ASSERT_TRUE (mounts.inside (pluginFolder).getChildFile ("Corvale One.vst3").deleteRecursively());
    ASSERT_TRUE (installedList().deleteFile());
    ASSERT_TRUE (FileModes::setMode (caches, 0777));
    EXPECT_EQ (installAs (allowed, {}, environment), JobFile::unfinishedText);
    EXPECT_TRUE (nothingPlaced());
}
