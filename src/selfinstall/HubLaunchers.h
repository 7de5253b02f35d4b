#pragma once

#include "selfinstall/HubPlaces.h"

#include <juce_core/juce_core.h>

/** The Hub's own freedesktop launchers: one in the applications menu, one on the desktop,
    both with the maker's mark as icon and an "Uninstall" action. */
namespace HubLaunchers
{
/** The menu launcher: described as "Install and update VORN AUDIO's plugins and Studio". */
juce::String menuLauncherText (const juce::File& program);

/** The desktop launcher: described as "VORN AUDIO Hub". */
juce::String desktopLauncherText (const juce::File& program);

/** False when the program's path holds a control character, which a launcher line can't
    carry: no launchers are made then. */
bool canStart (const juce::File& program);

/** Writes the icon and both launchers; the desktop one only when the desktop folder
    exists. Failures are left alone: the Hub runs without launchers. */
void write (const HubPlaces& places);

/** Removes the launchers and the icon, if they are there. */
void remove (const HubPlaces& places);
}
