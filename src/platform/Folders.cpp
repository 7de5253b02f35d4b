/*
 * Turns environment variables, the home folder and fixed system paths into the places the Hub
 * uses. Test mode has two separate switches: testFolder() reads VORN_HUB_TEST_DIR anew on each
 * call and steers the temp, data and Hub program paths, while the process-wide Overrides steer the
 * product paths, both machine-wide and per user. enterTestMode() sets both and belongs before the
 * first lookup, because paths are computed per call and no lock guards the overrides.
 * userDataHome() and userDesktopFolder() follow neither switch.
 */
#include "platform/Folders.h"

#include <cstdlib>

namespace Folders
{
namespace
{
    struct Overrides
    {
        // A default File means "not overridden". setTestFolderOverrides() fills these by position,
        // so a change of order here must be repeated there.
        juce::File vst3, apps, installedList;
    };

    // Written once at start-up, before any other thread or child process exists.
    Overrides& overrides()
    {
        static Overrides values;
        return values;
    }

    juce::String environment (const char* name)
    {
        return juce::SystemStats::getEnvironmentVariable (name, {});
    }

    juce::File home()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    /** An XDG base folder: the variable when it holds an absolute path, else the default under home. */
    juce::File xdgFolder (const char* variable, const char* fallbackUnderHome)
    {
        const auto value = environment (variable);
        // An unset, empty or relative value falls through to the default: XDG_DATA_HOME=data still
        // gives ~/.local/share.
        if (juce::File::isAbsolutePath (value))
            return juce::File (value);
        return home().getChildFile (fallbackUnderHome);
    }
}

juce::File testFolder()
{
    const auto value = environment ("VORN_HUB_TEST_DIR");
    if (value.isEmpty())
        return {};
    // An absolute value replaces the working directory altogether; a relative one is resolved
    // against it on each call, so it would move if the process changed its folder.
    return juce::File::getCurrentWorkingDirectory().getChildFile (value);
}

juce::File vst3Folder()
{
    if (overrides().vst3 != juce::File())
        return overrides().vst3;
    return juce::File ("/usr/local/lib/vst3");
}

juce::File appsFolder()
{
    if (overrides().apps != juce::File())
        return overrides().apps;
    if (overrides().vst3 != juce::File())
        return overrides().vst3.getParentDirectory().getChildFile ("Apps");
    return juce::File ("/opt/vorn-audio");
}

namespace
{
    /** The home and data folders of the user's own places: the test folder's "home" (with
        its ".local/share") in test mode, as if it were the home folder. */
    juce::File userHome()
    {
        // The vst3 override doubles as the sign of test mode, and its parent is the test folder:
        // /tmp/t/VST3 leads to /tmp/t/home.
        if (overrides().vst3 != juce::File())
            return overrides().vst3.getParentDirectory().getChildFile ("home");
        return home();
    }

    juce::File userData()
    {
        // XDG_DATA_HOME is ignored here, or a test's user install would land in the real data
        // folder.
        if (overrides().vst3 != juce::File())
            return userHome().getChildFile (".local/share");
        return xdgFolder ("XDG_DATA_HOME", ".local/share");
    }
}

juce::File userVst3Folder()
{
    return userHome().getChildFile (".vst3");
}

juce::File userAppsFolder()
{
    return userData().getChildFile ("vorn-audio");
}

juce::File userInstalledListFile()
{
    return userData().getChildFile ("TevAudio/Hub/installed.json");
}

juce::File userMenuFolder()
{
    return userData().getChildFile ("applications");
}

juce::File installedListFile()
{
    if (overrides().installedList != juce::File())
        return overrides().installedList;
    return juce::File ("/var/lib/TevAudio/Hub/installed.json");
}

juce::File hubTempFolder()
{
    const auto test = testFolder();
    if (test != juce::File())
        return test.getChildFile ("temp");
    return xdgFolder ("XDG_CACHE_HOME", ".cache").getChildFile ("TevAudioHub");
}

juce::File hubDataFolder()
{
    const auto test = testFolder();
    if (test != juce::File())
        return test;
    return xdgFolder ("XDG_CONFIG_HOME", ".config").getChildFile ("TevAudio").getChildFile ("Hub");
}

juce::File installedHubFile()
{
    const auto test = testFolder();
    const auto programs = test != juce::File() ? test.getChildFile ("Programs")
                                               : xdgFolder ("XDG_DATA_HOME", ".local/share");
    // The program has the same name as its folder, so a test folder /tmp/t gives
    // /tmp/t/Programs/VORN AUDIO Hub/VORN AUDIO Hub.
    return programs.getChildFile ("VORN AUDIO Hub").getChildFile ("VORN AUDIO Hub");
}

juce::File userDataHome()
{
    return xdgFolder ("XDG_DATA_HOME", ".local/share");
}

juce::File userDesktopFolder()
{
    const auto value = environment ("XDG_DESKTOP_DIR");
    if (juce::File::isAbsolutePath (value))
        return juce::File (value);

    const auto userDirs = xdgFolder ("XDG_CONFIG_HOME", ".config").getChildFile ("user-dirs.dirs");
    // A missing file reads as empty text, which names no folder and so ends at ~/Desktop.
    const auto named = desktopFolderFromUserDirs (userDirs.loadFileAsString(), home());
    return named != juce::File() ? named : home().getChildFile ("Desktop");
}

juce::File desktopFolderFromUserDirs (const juce::String& userDirsText, const juce::File& homeFolder)
{
    for (const auto& line : juce::StringArray::fromLines (userDirsText))
    {
        const auto trimmed = line.trim();
        if (! trimmed.startsWith ("XDG_DESKTOP_DIR="))
            continue;

        // The quotes go before the comparisons below, which expect $HOME or a slash as the first
        // character.
        const auto value = trimmed.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();
        if (value == "$HOME")
            return homeFolder;
        // "$HOME/" is six characters long: with /home/u as home, "$HOME/Schreibtisch" becomes
        // /home/u/Schreibtisch.
        if (value.startsWith ("$HOME/"))
            return homeFolder.getChildFile (value.substring (6));
        if (value.startsWith ("/"))
            return juce::File (value);
        // The first matching line decides, even when its value is unusable; later ones are not
        // tried.
        return {};
    }
    return {};
}

bool hasVst3Override()
{
    return overrides().vst3 != juce::File();
}

void setTestFolderOverrides (const juce::File& folder)
{
    if (folder == juce::File())
    {
        // Clears only the overrides; VORN_HUB_TEST_DIR stays set, so testFolder() still answers as
        // before.
        overrides() = {};
        return;
    }
    overrides() = { folder.getChildFile ("VST3"), folder.getChildFile ("Apps"), folder.getChildFile ("installed.json") };
}

void enterTestMode (const juce::File& folder)
{
    folder.createDirectory();
    // The full path is exported so that a child started in another working directory finds the
    // same folder.
    setEnvironmentVariable ("VORN_HUB_TEST_DIR", folder.getFullPathName());
    setTestFolderOverrides (folder);
}

// An existing value is replaced. Changing the environment while another thread reads it is a data
// race, so call this before threads start.
void setEnvironmentVariable (const juce::String& name, const juce::String& value)
{
    ::setenv (name.toRawUTF8(), value.toRawUTF8(), 1);
}
}
