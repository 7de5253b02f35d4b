#pragma once

#include <juce_core/juce_core.h>

/** Where the Hub finds and puts things on this computer. Every part of the program that
    touches the disk asks here. Test mode (`--test-folders`) moves every place into one
    folder so that tests never touch the system's folders. None of these creates its folder.
*/
namespace Folders
{
/** The system's VST3 plugin folder, or the test folder + "VST3". */
juce::File vst3Folder();
/** Where the Studio and other applications go, or the test folder + "Apps". */
juce::File appsFolder();
/** The machine-wide list of installed products, or the test folder + "installed.json". */
juce::File installedListFile();
/** The places of an install for this user alone ("Just me"), which needs no administrator:
    ~/.vst3, $XDG_DATA_HOME/vorn-audio, $XDG_DATA_HOME/TevAudio/Hub/installed.json and the
    user's menu folder $XDG_DATA_HOME/applications. In test mode they lie under the test
    folder's "home" as if it were the home folder (home/.vst3, home/.local/share/...). */
juce::File userVst3Folder();
juce::File userAppsFolder();
juce::File userInstalledListFile();
juce::File userMenuFolder();

/** The user's private work folder for downloads and job files (test folder + "temp" in test mode). */
juce::File hubTempFolder();
/** The folder named by VORN_HUB_TEST_DIR; a default File when test mode is off. */
juce::File testFolder();
/** The user's own data folder (stored sign-in, open purchase); the test folder in test mode. */
juce::File hubDataFolder();
/** Where the Hub installs itself for this user. */
juce::File installedHubFile();

/** The desktop's per-user data folder: $XDG_DATA_HOME, else ~/.local/share. The user's
    menu launchers, icons and the Hub's own install live below it. */
juce::File userDataHome();

/** The user's desktop folder: XDG_DESKTOP_DIR from the environment, else from the user's
    user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config), else ~/Desktop. */
juce::File userDesktopFolder();

/** The folder a user-dirs.dirs text names as XDG_DESKTOP_DIR ("$HOME/..." or an absolute
    path, in double quotes); a default File when it names none. */
juce::File desktopFolderFromUserDirs (const juce::String& userDirsText, const juce::File& homeFolder);

/** True once test folders were set for this process (the worker then applies jobs in process). */
bool hasVst3Override();

/** Test mode as `--test-folders` asks for it: creates the folder, exports its full path as
    VORN_HUB_TEST_DIR for child processes and moves the product folders into it. */
void enterTestMode (const juce::File& folder);

/** Moves the product folders into `folder` without touching the environment (the apply
    step uses this with the folder that VORN_HUB_TEST_DIR names). A default File clears them. */
void setTestFolderOverrides (const juce::File& folder);

/** Sets an environment variable for this process and the children it starts. */
void setEnvironmentVariable (const juce::String& name, const juce::String& value);
}
