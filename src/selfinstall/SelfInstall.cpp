/*
 * Installs the Hub for one user, starts the installed copy, and later clears away what the
 * installation left. Installing runs in a fixed order: folder, program swap, launchers and
 * uninstall record, then the start of the new copy, and a failure in the folder, swap or start
 * step returns a message for the user. An empty string means success. The overloads without places
 * or paths fill them in from the running program and the current user.
 */
#include "selfinstall/SelfInstall.h"

#include "platform/DetachedLaunch.h"
#include "platform/FileSystem.h"
#include "platform/OwnProgram.h"
#include "selfinstall/HubLaunchers.h"
#include "selfinstall/ProgramSwap.h"
#include "selfinstall/UninstallRecord.h"

namespace SelfInstall
{
bool isSetupName (const juce::String& fileName)
{
    // Only the beginning counts, so a download saved as "VORN-AUDIO-Hub-Setup (1)" is still
    // recognised.
    return fileName.startsWithIgnoreCase ("VORN-AUDIO-Hub-Setup");
}

bool isInstalledCopy (const juce::File& runningProgram, const juce::File& installedProgram)
{
    return runningProgram == installedProgram || FileSystem::isSameFile (runningProgram, installedProgram);
}

bool isInstalledCopy()
{
    return isInstalledCopy (OwnProgram::path(), HubPlaces::forThisUser().program);
}

bool isSetupStart()
{
    // The second test keeps an installed Hub from acting as a setup, even if its file carries the
    // setup name.
    return isSetupName (OwnProgram::path().getFileName()) && ! isInstalledCopy();
}

juce::String installHub (const HubPlaces& places, const Release& release, const juce::File& source,
                         const juce::StringArray& arguments)
{
    const auto folder = places.installFolder();
    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return "Couldn't make " + folder.getFullPathName();

    switch (ProgramSwap::replaceProgram (source, places.program))
    {
        case ProgramSwap::Outcome::replaced:
            break;
        case ProgramSwap::Outcome::notSetAside:
            return "Close the VORN AUDIO Hub that's open, then run this again";
        case ProgramSwap::Outcome::notCopied:
            return "Couldn't copy the Hub to " + places.program.getFullPathName();
    }

    if (places.isTestMode())
    {
        // DetachedLaunch::start answers with an error text, so a non-empty result means the
        // program didn't start.
        if (! places.program.existsAsFile() || DetachedLaunch::start (places.program, arguments).isNotEmpty())
            return "The Hub is installed in the test folder but didn't start";
        return {};
    }

    // These follow the swap, so launchers are only written for a program already in place. A
    // launcher that can't be written doesn't fail the installation.
    HubLaunchers::write (places);
    UninstallRecord::forInstall (places, release.version, release.downloadPage).writeTo (places.record);

    if (! places.program.existsAsFile() || DetachedLaunch::start (places.program, arguments).isNotEmpty())
        return "The Hub is installed but didn't start: open it from the applications menu";
    return {};
}

juce::String installHub (const Release& release, const juce::StringArray& arguments)
{
    return installHub (HubPlaces::forThisUser(), release, OwnProgram::contents(), arguments);
}

void removeOldCopy (const juce::File& runningProgram, const std::function<bool (const juce::File&)>& deleteFile,
                    int attempts, int pauseMs)
{
    const auto setAside = ProgramSwap::setAsideFileFor (runningProgram);

    for (int attempt = 1; attempt <= attempts; ++attempt)
    {
        // Ends the loop when the old file is gone, when a folder holds its name, which is left
        // alone, or when the deletion works. The pause falls only between attempts: 3 attempts
        // with 100 ms wait 200 ms at most.
        if (! FileSystem::entryExists (setAside) || setAside.isDirectory() || deleteFile (setAside))
            return;
        // The program that was set aside may still be shutting down.
        if (attempt < attempts)
            juce::Thread::sleep (pauseMs);
    }
}

void removeOldCopy()
{
    removeOldCopy (OwnProgram::path(), [] (const juce::File& file) { return file.deleteFile(); });
}

void removeLaunchersAndRecord (const HubPlaces& places)
{
    if (places.isTestMode())
        return;

    HubLaunchers::remove (places);
    UninstallRecord::remove (places.record);
}

juce::String removeInstallFolderAfterExit (const HubPlaces& places)
{
    // The folder may hold the very program that is running, so its removal is left until this
    // process has ended.
    return DetachedLaunch::removeAfterThisProcess (places.installFolder());
}
}
