#pragma once

#include <juce_core/juce_core.h>

/** Where the Hub's own installation puts things for one user. In test mode only the
    program has a place (below the test folder): no launchers, icon or record are made. */
struct HubPlaces
{
    juce::File program;          // the installed Hub
    juce::File menuLauncher;     // in the user's applications menu folder
    juce::File desktopLauncher;  // on the user's desktop
    juce::File icon;             // the maker's mark, where the icon theme looks
    juce::File record;           // the uninstall record

    bool isTestMode() const { return record == juce::File(); }

    /** The folder the Hub is installed in, removed as a whole on uninstall. */
    juce::File installFolder() const { return program.getParentDirectory(); }

    /** The places of this user, or of the test folder in test mode. */
    static HubPlaces forThisUser();

    /** The places of `program` installed with a desktop data folder ($XDG_DATA_HOME) and
        a desktop folder. */
    static HubPlaces forProgram (const juce::File& program, const juce::File& dataHome, const juce::File& desktopFolder);

    /** The icon's name in the icon theme, as the launchers name it. */
    static constexpr const char* iconName = "vorn-audio-hub";
    /** The program's name, which the framework also gives its window as the class in
        WM_CLASS: launchers name it, so docks group the running Hub with them. */
    static constexpr const char* applicationName = "VORN AUDIO Hub";
};
