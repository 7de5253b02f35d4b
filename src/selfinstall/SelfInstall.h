#pragma once

#include "selfinstall/HubPlaces.h"

#include <juce_core/juce_core.h>

#include <functional>

/** The Hub installing itself for the current user from its setup file, cleaning up after
    a swap, and removing itself (`--uninstall-hub`). No administrator rights are involved:
    everything lives in the user's own folders. */
namespace SelfInstall
{
/** A setup file's name begins with "VORN-AUDIO-Hub-Setup", letter case ignored. */
bool isSetupName (const juce::String& fileName);

/** True when `runningProgram` is the installed program: the same path, or the same file
    reached through a link. Letter case counts, as it does in Linux paths. */
bool isInstalledCopy (const juce::File& runningProgram, const juce::File& installedProgram);
bool isInstalledCopy();

/** True when this start should install the Hub: the running program has a setup name and
    is not the installed copy. */
bool isSetupStart();

/** What the uninstall record says of the Hub being installed: its version and where the
    maker offers it. Handed in by the application, which knows both. */
struct Release
{
    juce::String version, downloadPage;
};

/** Installs the running program at `places` (the folder, the program, and outside test
    mode the launchers, icon and uninstall record), then starts the installed copy with
    `arguments`. `source` reads as the program's bytes. Returns an error text, empty when
    the installed copy has started. */
juce::String installHub (const HubPlaces& places, const Release& release, const juce::File& source,
                         const juce::StringArray& arguments);

/** installHub for this user, from the running program. */
juce::String installHub (const Release& release, const juce::StringArray& arguments);

/** Removes a set-aside copy beside `runningProgram`: up to `attempts` tries of
    `deleteFile`, `pauseMs` apart, then gives up silently. Nothing happens when no file is
    there (a folder of that name is left alone). */
void removeOldCopy (const juce::File& runningProgram, const std::function<bool (const juce::File&)>& deleteFile,
                    int attempts = 20, int pauseMs = 250);

/** removeOldCopy for the running program. */
void removeOldCopy();

/** What the removal's message box says. */
inline constexpr const char* removedText = "The Hub is removed. Your plugins and Studio stay installed.";

/** The first step of `--uninstall-hub`: removes the launchers, the icon and the uninstall
    record (nothing in test mode). */
void removeLaunchersAndRecord (const HubPlaces& places);

/** The last step: the install folder goes once this process has ended. Returns an error
    text, empty once the remover has started. */
juce::String removeInstallFolderAfterExit (const HubPlaces& places);
}
