/*
 * Derives each place of the Hub's installation from the program file, the data folder and the
 * desktop folder.
 */
#include "selfinstall/HubPlaces.h"

#include "platform/Folders.h"

HubPlaces HubPlaces::forThisUser()
{
    if (Folders::testFolder() != juce::File())
    {
        // Leaving the record empty is what makes isTestMode true, and the launcher and icon places
        // stay empty with it.
        HubPlaces places;
        places.program = Folders::installedHubFile();
        return places;
    }

    return forProgram (Folders::installedHubFile(), Folders::userDataHome(), Folders::userDesktopFolder());
}

HubPlaces HubPlaces::forProgram (const juce::File& program, const juce::File& dataHome, const juce::File& desktopFolder)
{
    const auto launcherName = juce::String (iconName) + ".desktop";

    HubPlaces places;
    places.program = program;
    places.menuLauncher = dataHome.getChildFile ("applications").getChildFile (launcherName);
    places.desktopLauncher = desktopFolder.getChildFile (launcherName);
    // The launchers give the icon by bare name, so the file must be called iconName plus ".svg"
    // for the theme lookup to find it.
    places.icon = dataHome.getChildFile ("icons/hicolor/scalable/apps").getChildFile (juce::String (iconName) + ".svg");
    places.record = dataHome.getChildFile ("TevAudio/Hub/uninstall.json");
    return places;
}
