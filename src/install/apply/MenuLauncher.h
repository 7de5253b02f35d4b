#pragma once

#include <juce_core/juce_core.h>

/** The all-users menu entry (a freedesktop ".desktop" launcher) of an installed app. The
    administrator step writes it from catalog text, so every value is escaped here. */
namespace MenuLauncher
{
/** /usr/local/share/applications, or a default File in test mode (no launcher is made
    or removed then). */
juce::File allUsersMenuFolder();

/** menuFolder + "vorn-audio-" + the app name reduced to letters, digits and "-" + ".desktop". */
juce::File launcherFileFor (const juce::File& menuFolder, const juce::String& appName);

/** The value of an Exec key that starts exactly `programPath` with no arguments: the
    path in double quotes with ", `, $ and \ escaped, "%" doubled, then escaped once more
    as a desktop-entry string (every "\" doubled). */
juce::String execValueFor (const juce::String& programPath);

/** A desktop-entry string value: "\" becomes "\\". Control characters never reach
    here (the names are refused before). */
juce::String escapedStringValue (const juce::String& text);

/** The whole launcher file: name, comment (appName + " by VORN AUDIO"), the program and
    its folder as working folder. */
juce::String launcherText (const juce::String& appName, const juce::File& program);
}
