// The Hub installing itself from a setup-named copy, and removing itself again: in test
// mode under the test folder, and for real in a throw-away home folder with its desktop
// launchers and uninstall record.

#include "e2e/HubSession.h"
#include "app/BuildInfo.h"
#include "platform/FileModes.h"
#include "platform/RunningProcesses.h"
#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"
#include "support/X11Probe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Starts copies of the built Hub as separate processes and checks which files they place, which
// program file each surviving process runs from, and what uninstalling leaves. Tests that expect
// an install set handsOver, because the process first started quits and the installed copy answers
// in its place; installAndUninstallFor works without a session, in a home folder of its own. The
// main proof is a text snapshot compared before and after, so a test places its own files before
// it takes the first one. Installed Hubs are no children of the test, so they are found by program
// path and ended by ProgramsBelow.
const juce::String setupName = "VORN-AUDIO-Hub-Setup-" + juce::String (BuildInfo::version());

/** A copy of the built Hub named `name` in `folder`, as a download leaves it. */
juce::File copyOfHub (const juce::File& folder, const juce::String& name)
{
    folder.createDirectory();
    const auto copy = folder.getChildFile (name);
    // The mode is set because a copy that isn't executable couldn't be started. On failure the
    // result is an empty File, which callers catch by comparing with juce::File().
    if (! HubSession::hubProgram().copyFileTo (copy) || ! FileModes::setMode (copy, 0755))
        return {};
    return copy;
}

// Folder and program have the same name, so the parent directory of this file is the install
// folder that the tests count, snapshot and wait for.
juce::File installedProgramIn (const juce::File& testFolder)
{
    return testFolder.getChildFile ("Programs/VORN AUDIO Hub/VORN AUDIO Hub");
}

// Tells a replaced file from an untouched one where the content can't, since installing the same
// build again gives identical bytes. Zero means the file couldn't be looked up, so callers rule it
// out before they compare.
ino_t inodeOf (const juce::File& file)
{
    struct stat info = {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

/** The processes running `program`; with `includeReplaced`, also those whose program file
    was replaced since they started. */
std::vector<int> processesOf (const juce::File& program, bool includeReplaced = false)
{
    std::vector<int> pids;
    // Linux adds " (deleted)" to the program path of a process whose file was removed or replaced
    // while it ran. After a second install over an open Hub, the plain path matches one process,
    // and with includeReplaced two.
    for (const auto& process : RunningProcesses::snapshot())
        if (process.executablePath == program.getFullPathName()
            || (includeReplaced && process.executablePath == program.getFullPathName() + " (deleted)"))
            pids.push_back (process.pid);
    return pids;
}

// Looks every 100 ms, 200 times with the default timeout, and returns 0 when no process turned up.
// Only the sleeps are counted, so the real wait is somewhat longer.
int waitForProcessOf (const juce::File& program, int timeoutMs = 20000)
{
    for (int waited = 0; waited < timeoutMs; waited += 100)
    {
        // If several processes run the program, the first in the snapshot is taken.
        if (const auto pids = processesOf (program); ! pids.empty())
            return pids.front();
        juce::Thread::sleep (100);
    }
    return 0;
}

// Works for files and folders. The result comes from a last look after the loop, so something that
// vanishes during the final sleep still counts as gone.
bool waitUntilGone (const juce::File& file, int timeoutMs = 10000)
{
    for (int waited = 0; waited < timeoutMs && file.exists(); waited += 50)
        juce::Thread::sleep (50);
    return ! file.exists();
}

/** Ends, when the test ends, every process still running a program below `folder`: the
    Hubs a setup started are detached and no children of the test. */
struct ProgramsBelow
{
    // Declare this after the object that owns the folder: C++ destroys in reverse order, so the
    // programs are told to end before that object goes.
    juce::File folder;

    ~ProgramsBelow()
    {
        // The slash keeps a neighbour out: "/tmp/a/" doesn't match "/tmp/ab/hub". Comparing only
        // the start also catches programs whose path now ends in " (deleted)". The signal asks
        // them to quit, and nothing here waits until they have.
        for (const auto& process : RunningProcesses::snapshot())
            if (process.executablePath.startsWith (folder.getFullPathName() + "/"))
                ::kill (process.pid, SIGTERM);
    }
};

/** Closes the one window of process `pid` the way a window manager does, and waits for
    the process to end. True when it ended. */
bool closeWindowOf (SpawnedProcess& process, const X11Probe& probe)
{
    const auto window = probe.waitForWindowOf ((int) process.getPid());
    // No window turned up, so there is nothing to close; the process is left running and the
    // caller's assertion fails.
    if (window == 0)
        return false;

    // wmctrl has to be told which display the window is on.
    juce::StringPairArray environment;
    environment.set ("DISPLAY", HubSession::displayName());
    // A window that has only just appeared may not yet answer a close request (on a busy
    // machine the request can come before its message loop runs), so ask again each second.
    for (int attempt = 0; attempt < 10 && process.isRunning(); ++attempt)
    {
        // With -i the window is given by its number, not its title, for example 0x01a00003, and -c
        // asks it to close rather than killing its process.
        SpawnedProcess closer ({ "/usr/bin/wmctrl", "-i", "-c", juce::String::formatted ("0x%08lx", window) },
                               juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vorn-hub-e2e-display/wmctrl.log"),
                               environment);
        // Up to 20 looks of 50 ms make the one second between requests; with ten attempts the
        // process gets about ten seconds in all.
        for (int i = 0; i < 20 && process.isRunning(); ++i)
            juce::Thread::sleep (50);
    }
    return ! process.isRunning();
}

/** Every file (not folder) below `folder` with its size, mode and time, sorted. Caches
    are left out: the desktop libraries of any running program write there. */
juce::String filesBelow (const juce::File& folder)
{
    juce::Array<juce::File> files;
    // Links are listed but not followed, so a link to a folder can't pull in files from elsewhere
    // or lead round in a circle.
    for (const auto& entry : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        if (! entry.isAChildOf (folder.getChildFile (".cache")))
            files.add (entry);
    // A directory search promises no order, and two snapshots can be compared as text only if
    // their files come in the same one.
    files.sort();
    return folderSnapshot (files);
}

// Empty means the launcher passed. Hints and warnings alone also give an empty result; a non-zero
// exit code or an "error:" line returns the validator's whole output for the failure message.
juce::String validatorRemarksOn (const juce::File& launcher)
{
    juce::ChildProcess validator;
    if (! validator.start (juce::StringArray { "/usr/bin/desktop-file-validate", launcher.getFullPathName() }))
        return "desktop-file-validate didn't start";
    // Reading runs until the validator has finished, so the exit code asked for next is final.
    const auto output = validator.readAllProcessOutput();
    return validator.getExitCode() == 0 && ! output.contains ("error:") ? juce::String() : output;
}

/** Installs the Hub from a setup copy outside test mode for a user whose home folder is
    `home` (the desktop's folders inside it, the desktop folder named by user-dirs.dirs),
    checks what it placed, removes it again through `--uninstall-hub` and checks that every
    file of the home folder is as it was before. Programs in `bin` come first on the path. */
void installAndUninstallFor (const juce::File& home, const juce::File& bin, const juce::File& notAFile)
{
    // The ASSERT checks in here leave only this function, not the test that called it, so what the
    // test does afterwards still runs.
    const auto data = home.getChildFile (".local/share");
    const auto config = home.getChildFile (".config");
    const auto desktop = home.getChildFile ("Schreibtisch");
    // create() makes the missing parent folders as well, which writing the text below relies on.
    config.getChildFile ("user-dirs.dirs").create();
    config.getChildFile ("user-dirs.dirs").replaceWithText ("XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    desktop.getChildFile ("notes.txt").create();
    // Files of other programs sit in the folders the Hub will share with them. An uninstall that
    // cleared a whole folder would take these along and show in the last comparison.
    data.getChildFile ("applications/someone-else.desktop").create();
    data.getChildFile ("icons/hicolor/scalable/apps/someone-else.svg").create();
    // A settings file from earlier use, which must outlive the uninstall.
    config.getChildFile ("TevAudio/Hub/session.bin").create();
    const auto setup = copyOfHub (home.getChildFile ("Downloads"), setupName);
    ASSERT_NE (setup, juce::File());
    // Taken after the setup copy is in place, as that file is expected to be there at the end too.
    const auto before = filesBelow (home);

    juce::StringPairArray environment;
    environment.set ("DISPLAY", HubSession::displayName());
    environment.set ("HOME", home.getFullPathName());
    environment.set ("XDG_DATA_HOME", data.getFullPathName());
    environment.set ("XDG_CONFIG_HOME", config.getFullPathName());
    environment.set ("XDG_CACHE_HOME", home.getChildFile (".cache").getFullPathName());
    environment.set ("XDG_DESKTOP_DIR", {});
    environment.set ("VORN_HUB_TEST_DIR", {});
    // A program in bin wins over a system one of the same name, so a command run by accident would
    // find it there.
    environment.set ("PATH", bin.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"));
    const auto logs = bin.getParentDirectory();

    {
        // The setup should end by itself within about 30 seconds (600 looks of 50 ms). Its log
        // goes beside bin, outside the home folder, where it would upset the comparison of files.
        SpawnedProcess setupRun ({ setup.getFullPathName(), "--catalog", notAFile.getFullPathName() }, logs.getChildFile ("setup.log"), environment);
        for (int i = 0; i < 600 && setupRun.isRunning(); ++i)
            juce::Thread::sleep (50);
        ASSERT_EQ (setupRun.stop(), 0) << logs.getChildFile ("setup.log").loadFileAsString();
    }

    const auto installed = data.getChildFile ("VORN AUDIO Hub/VORN AUDIO Hub");
    // The setup has exited and the installed copy isn't this test's child, so its path is the only
    // handle on it.
    const auto installedPid = waitForProcessOf (installed);
    ASSERT_NE (installedPid, 0) << "the installed copy runs" << logs.getChildFile ("setup.log").loadFileAsString();
    EXPECT_TRUE (installed.hasIdenticalContentTo (setup));
    EXPECT_EQ (FileModes::getMode (installed), 0755);

    const auto menuLauncher = data.getChildFile ("applications/vorn-audio-hub.desktop");
    const auto desktopLauncher = desktop.getChildFile ("vorn-audio-hub.desktop");
    const auto icon = data.getChildFile ("icons/hicolor/scalable/apps/vorn-audio-hub.svg");
    const auto record = data.getChildFile ("TevAudio/Hub/uninstall.json");
    for (const auto& launcher : { menuLauncher, desktopLauncher })
    {
        ASSERT_TRUE (launcher.existsAsFile()) << launcher.getFullPathName();
        EXPECT_EQ (validatorRemarksOn (launcher), juce::String()) << launcher.loadFileAsString();
        // The line breaks on both sides make this match the whole line, so a longer path that only
        // starts the same way fails.
        EXPECT_TRUE (launcher.loadFileAsString().contains ("\nPath=" + installed.getParentDirectory().getFullPathName() + "\n"));
        EXPECT_TRUE (launcher.loadFileAsString().contains ("\nIcon=vorn-audio-hub\n"));
    }
    EXPECT_TRUE (menuLauncher.loadFileAsString().contains ("\nComment=Install and update VORN AUDIO's plugins and Studio\n"));

    // Docks group the running Hub with its launcher by the window's class.
    {
        X11Probe windows (HubSession::displayName());
        // The class is read from the real window and then looked for in both launchers, so neither
        // can drift from what the program sets.
        const auto windowClass = windows.windowClassOf (windows.waitForWindowOf (installedPid));
        EXPECT_EQ (windowClass, "VORN AUDIO Hub");
        for (const auto& launcher : { menuLauncher, desktopLauncher })
            EXPECT_TRUE (launcher.loadFileAsString().contains ("\nStartupWMClass=" + windowClass + "\n")) << launcher.loadFileAsString();
    }
    EXPECT_TRUE (icon.loadFileAsString().startsWith ("<svg"));

    const auto values = juce::JSON::parse (record);
    EXPECT_EQ (values.getProperty ("displayVersion", {}).toString(), BuildInfo::version());
    EXPECT_EQ (values.getProperty ("installLocation", {}).toString(), installed.getParentDirectory().getFullPathName());
    EXPECT_EQ (values.getProperty ("displayIcon", {}).toString(), icon.getFullPathName());
    EXPECT_EQ (values.getProperty ("urlInfoAbout", {}).toString(), "https://www.vornaudio.example/download/");
    // The size is in whole units of 1024 bytes, rounded down: a program of 10,000,000 bytes is
    // recorded as 9765.
    EXPECT_EQ ((juce::int64) values.getProperty ("estimatedSize", {}), installed.getSize() / 1024);

    ::kill (installedPid, SIGTERM);
    // Gives the Hub up to five seconds to quit, so that the uninstall starts with no installed
    // copy running.
    for (int i = 0; i < 100 && ! processesOf (installed).empty(); ++i)
        juce::Thread::sleep (50);

    SpawnedProcess removal ({ installed.getFullPathName(), "--uninstall-hub" }, logs.getChildFile ("uninstall.log"), environment);
    X11Probe probe (HubSession::displayName());
    // The window marks the moment to look: by the time it shows, the launchers, the icon and the
    // record must be gone, while the program itself is still there.
    ASSERT_NE (probe.waitForWindowOf ((int) removal.getPid()), 0u) << logs.getChildFile ("uninstall.log").loadFileAsString();
    for (const auto& file : { menuLauncher, desktopLauncher, icon, record })
        EXPECT_FALSE (file.exists()) << "gone before the message box: " << file.getFullPathName();
    EXPECT_TRUE (installed.existsAsFile()) << "the program stays while the message box is open";

    ASSERT_TRUE (closeWindowOf (removal, probe)) << logs.getChildFile ("uninstall.log").loadFileAsString();
    EXPECT_EQ (removal.stop(), 0);
    // The folder may outlast the process for a moment, so this waits instead of looking once.
    EXPECT_TRUE (waitUntilGone (installed.getParentDirectory()));
    // The file comparison below doesn't see empty folders, so this one is checked by name.
    EXPECT_FALSE (data.getChildFile ("TevAudio").exists()) << "the record's empty folders go with it";
    // Size, mode and time are part of the text, so a file that was rewritten with the same content
    // would show as well.
    EXPECT_EQ (filesBelow (home), before);
}
}

TEST (EndToEndSelfInstall, SetupCopyInstallsUnderTheTestFolderAndStartsTheInstalledCopy)
{
    TempFolder downloads, home;
    ProgramsBelow stopper { downloads.get() };
    const auto setup = copyOfHub (downloads.get(), setupName);
    ASSERT_NE (setup, juce::File());

    HubSession::Options options;
    options.program = setup;
    // Tells the session that the process it starts will quit and leave the answering to another
    // one.
    options.handsOver = true;
    // Outside the test folder nothing may change, however the user's folders are set.
    options.environment.set ("HOME", home.get().getFullPathName());
    options.environment.set ("XDG_DATA_HOME", (home / "data").getFullPathName());
    HubSession session (options);
    // The installed copy runs from the session's folder, not from downloads, so it needs a stopper
    // of its own. It can only be declared once the session has named that folder.
    ProgramsBelow installedStopper { session.testFolder() };
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    const auto installed = installedProgramIn (session.testFolder());
    ASSERT_TRUE (installed.existsAsFile()) << session.hubLog();
    EXPECT_EQ (FileModes::getMode (installed), 0755);
    EXPECT_TRUE (installed.hasIdenticalContentTo (setup));
    EXPECT_EQ (processesOf (installed).size(), 1u) << "the Hub answering is the installed copy";
    EXPECT_TRUE (processesOf (setup).empty()) << "the setup quit once the installed copy ran";

    // The program must be the only thing in its folder, with no half-written or temporary copy
    // beside it.
    EXPECT_EQ (installed.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    for (const auto* launcherPlace : { "applications", "icons", "TevAudio", "data" })
        EXPECT_FALSE (session.testFolder().getChildFile (launcherPlace).exists()) << launcherPlace;
    // An empty snapshot means no files, but folders aren't listed, so the data folder is checked
    // separately below.
    EXPECT_EQ (filesBelow (home.get()), juce::String());
    EXPECT_FALSE ((home / "data").exists());
}

// Both Hubs share one test folder and differ only in their ports. The first must stay open
// throughout, because replacing a program in use is the case being tested.
TEST (EndToEndSelfInstall, RunningTheSetupAgainWhileTheHubIsOpenReplacesItAndStartsItAgain)
{
    TempFolder downloads;
    ProgramsBelow stopper { downloads.get() };
    const auto setup = copyOfHub (downloads.get(), setupName);
    ASSERT_NE (setup, juce::File());

    HubSession::Options options;
    options.program = setup;
    options.handsOver = true;
    HubSession session (options);
    ProgramsBelow installedStopper { session.testFolder() };
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    const auto installed = installedProgramIn (session.testFolder());
    // The number can't be reused for the new file while the open Hub still runs from the old one,
    // so a different inode does prove a replacement.
    const auto firstInode = inodeOf (installed);
    ASSERT_NE (firstInode, 0u);

    const auto secondPort = HubSession::freePort();
    juce::StringPairArray environment;
    environment.set ("DISPLAY", HubSession::displayName());
    SpawnedProcess secondSetup (session.hubWords (setup, secondPort), session.testFolder().getChildFile ("second-setup.log"), environment);
    // An answer on the second port means the new Hub is up, so the checks on the installed file
    // below don't race with the setup.
    ASSERT_TRUE (HubSession::waitForHubOn (secondPort)) << session.testFolder().getChildFile ("second-setup.log").loadFileAsString();

    EXPECT_NE (inodeOf (installed), firstInode) << "a new program file took the installed name";
    EXPECT_TRUE (installed.hasIdenticalContentTo (setup));
    EXPECT_EQ (FileModes::getMode (installed), 0755);
    EXPECT_EQ (installed.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "no half copy and no set-aside copy left beside it";

    // The open Hub runs on from its old, replaced file; the new one from the installed file.
    EXPECT_TRUE (session.command ("state").contains ("catalog:"));
    // The plain path finds only the new Hub, while the second count adds the open one, whose path
    // now ends in " (deleted)".
    EXPECT_EQ (processesOf (installed).size(), 1u);
    EXPECT_EQ (processesOf (installed, true).size(), 2u);

    // The second Hub isn't the one the session started, so the test asks it to quit itself.
    EXPECT_TRUE (HubSession::quitHubOn (secondPort));
}

// The whole setup name is still in the new file name, only no longer at its start, and that must
// be enough to make it an ordinary Hub. So handsOver stays unset: the process started here is the
// one that answers.
TEST (EndToEndSelfInstall, ASetupFileRenamedToSomethingElseStartsAsAnOrdinaryHub)
{
    TempFolder downloads;
    ProgramsBelow stopper { downloads.get() };
    const auto renamed = copyOfHub (downloads.get(), "Copy of " + setupName);
    ASSERT_NE (renamed, juce::File());

    HubSession::Options options;
    options.program = renamed;
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    EXPECT_EQ (processesOf (renamed).size(), 1u);
    EXPECT_FALSE (session.testFolder().getChildFile ("Programs").exists()) << "nothing was installed";
    EXPECT_EQ (session.stateLine ("dialog"), "none");
}

TEST (EndToEndSelfInstall, TheInstalledCopyNeverInstallsItself)
{
    TempFolder downloads;
    ProgramsBelow stopper { downloads.get() };
    const auto setup = copyOfHub (downloads.get(), setupName);
    ASSERT_NE (setup, juce::File());

    HubSession::Options options;
    options.program = setup;
    options.handsOver = true;
    HubSession session (options);
    ProgramsBelow installedStopper { session.testFolder() };
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    // The Hub from the first install has to be gone before the same program is started again in
    // the loop below.
    ASSERT_TRUE (HubSession::quitHubOn (session.getPort()));

    const auto installed = installedProgramIn (session.testFolder());
    const auto installFolder = installed.getParentDirectory();
    // A setup file beside it, and a link with a setup name that leads to it.
    ASSERT_NE (copyOfHub (installFolder, setupName), juce::File());
    const auto link = downloads / "VORN-AUDIO-Hub-Setup-9.9.9";
    ASSERT_TRUE (installed.createSymbolicLink (link, true));
    // Taken after the extra setup file was added, so the folder must keep exactly the program and
    // that file.
    const auto before = folderSnapshot ({ installFolder });

    juce::StringPairArray environment;
    environment.set ("DISPLAY", HubSession::displayName());
    // The same program is started twice, first by its own path and then through the link, whose
    // name looks like a setup of another version.
    for (const auto& program : { installed, link })
    {
        const auto port = HubSession::freePort();
        SpawnedProcess hub (session.hubWords (program, port), session.testFolder().getChildFile ("again.log"), environment);
        ASSERT_TRUE (HubSession::waitForHubOn (port)) << program.getFullPathName();

        // A Hub that installed itself would hand over and quit, and another process would be
        // answering on this port.
        EXPECT_TRUE (hub.isRunning()) << "the Hub started is the one that answers";
        // The session's own Hub has quit, so the line is cut out of this port's reply by hand:
        // "dialog: none" becomes "none".
        EXPECT_EQ (HubSession::commandOn (port, "state").fromFirstOccurrenceOf ("dialog:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim(), "none");
        EXPECT_EQ (folderSnapshot ({ installFolder }), before) << program.getFullPathName();
        // Quits before the next round, so that the second start doesn't meet a Hub that is still
        // open.
        EXPECT_TRUE (HubSession::quitHubOn (port));
    }
}

TEST (EndToEndSelfInstall, UninstallInTestModeRemovesOnlyTheTestInstallFolderAfterTheHubHasQuit)
{
    TempFolder downloads;
    ProgramsBelow stopper { downloads.get() };
    const auto setup = copyOfHub (downloads.get(), setupName);
    ASSERT_NE (setup, juce::File());

    HubSession::Options options;
    options.program = setup;
    options.handsOver = true;
    HubSession session (options);
    ProgramsBelow installedStopper { session.testFolder() };
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (HubSession::quitHubOn (session.getPort()));

    const auto installed = installedProgramIn (session.testFolder());
    const auto installFolder = installed.getParentDirectory();
    // The test folder's files, without the install folder and the logs that keep growing.
    const auto testFolderFiles = [&] {
        juce::StringArray kept;
        // Each line starts with a file's path, so the install folder can be dropped by its prefix.
        // The blank after ".log" limits the match to names that end there; "a.log.txt" would be
        // kept.
        for (const auto& line : juce::StringArray::fromLines (filesBelow (session.testFolder())))
            if (! line.startsWith (installFolder.getFullPathName() + "/") && ! line.contains (".log "))
                kept.add (line);
        return kept.joinIntoString ("\n");
    };
    const auto before = testFolderFiles();

    juce::StringPairArray environment;
    environment.set ("DISPLAY", HubSession::displayName());
    // Without the test folder among its arguments, the uninstall would look for the Hub in the
    // user's real folders.
    SpawnedProcess removal ({ installed.getFullPathName(), "--uninstall-hub", "--test-folders", session.testFolder().getFullPathName() },
                            session.testFolder().getChildFile ("uninstall.log"), environment);
    X11Probe probe (HubSession::displayName());
    // Checked first, so a display that can't be reached isn't mistaken for a message box that
    // never came.
    ASSERT_TRUE (probe.isOpen());
    ASSERT_NE (probe.waitForWindowOf ((int) removal.getPid()), 0u) << "the message box shows";
    EXPECT_TRUE (installed.existsAsFile()) << "nothing goes while the message box is open";

    ASSERT_TRUE (closeWindowOf (removal, probe)) << session.testFolder().getChildFile ("uninstall.log").loadFileAsString();
    EXPECT_EQ (removal.stop(), 0);
    EXPECT_TRUE (waitUntilGone (installFolder));

    // Only the Hub's own folder goes; the one above it stays, even though it may now be empty.
    EXPECT_TRUE (session.testFolder().getChildFile ("Programs").isDirectory());
    EXPECT_EQ (testFolderFiles(), before);
}

TEST (EndToEndSelfInstall, OutsideTestModeTheLaunchersAndTheRecordComeAndGoWithTheHub)
{
    TempFolder temp;
    ProgramsBelow stopper { temp.get() };
    const auto bin = temp / "bin";
    // Stays empty here: this test has no program to put ahead of the system's, but the helper
    // needs the folder for the path and its parent for the logs.
    bin.createDirectory();

    installAndUninstallFor (temp / "home", bin, temp / "missing-catalog.json");
}

TEST (EndToEndSelfInstall, AHomeFullOfShellCharactersInstallsAndUninstallsAndRunsNothingElse)
{
    TempFolder temp;
    ProgramsBelow stopper { temp.get() };
    // "x" is what a shell would run for "$(x)": it leaves a mark if anything ever does.
    const auto marker = temp / "x ran";
    // Writing the file brings the bin folder with it, so this test doesn't create one.
    const auto x = temp.write ("bin/x", "#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n");
    ASSERT_TRUE (FileModes::setMode (x, 0755));

    // The home folder's name has a space, a semicolon, both kinds of quote and a command
    // substitution, so a path put into a shell line with the wrong quoting would break, or run x
    // and leave the mark.
    installAndUninstallFor (temp / "a b;'\"$(x)", temp / "bin", temp / "missing-catalog.json");

    EXPECT_FALSE (marker.exists());
}

TEST (EndToEndSelfInstall, ASetupWithoutWriteAccessToTheInstallFolderSaysSoAndRunsAsAnOrdinaryHub)
{
    TempFolder downloads;
    ProgramsBelow stopper { downloads.get() };
    const auto setup = copyOfHub (downloads.get(), setupName);
    ASSERT_NE (setup, juce::File());

    HubSession::Options options;
    options.program = setup;
    options.prepareTestFolder = [] (const juce::File& testFolder) {
        // An administrator may write anywhere, so for one a file blocks the folder instead.
        const auto programs = testFolder.getChildFile ("Programs");
        // The mode 0555 takes away write access from ordinary users but doesn't hold back root. A
        // plain file named Programs stops both, since no folder can be made below a file.
        if (::geteuid() == 0)
            programs.replaceWithText ("not a folder");
        else
            programs.createDirectory(), FileModes::setMode (programs, 0555);
    };
    // handsOver stays unset, since the setup can't install and has to answer on the port itself.
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    EXPECT_EQ (session.waitForDialog(), "VORN AUDIO Hub (shot shows it)");
    const auto folder = session.testFolder().getChildFile ("Programs/VORN AUDIO Hub");
    EXPECT_TRUE (session.hubLog().contains ("Couldn't make " + folder.getFullPathName())) << session.hubLog();
    EXPECT_EQ (processesOf (setup).size(), 1u) << "the setup itself carries on as the Hub";
    EXPECT_FALSE (folder.exists());

    // Gives the folder its write permission back before the session ends.
    FileModes::setMode (session.testFolder().getChildFile ("Programs"), 0755);
}
