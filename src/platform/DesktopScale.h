#pragma once

#include <juce_core/juce_core.h>

/** How large the desktop wants windows drawn, as Linux desktops say it: GDK_SCALE (a whole
    factor) or, failing that, the X resources' Xft.dpi against 96. */
namespace DesktopScale
{
/** The factor the two settings give: GDK_SCALE when it is a whole number from 1 to 4,
    else Xft.dpi / 96 to the nearest quarter, kept from 1 to 4; 1 when neither says. */
[[nodiscard]] double fromSettings (const juce::String& gdkScale, const juce::String& xftDpi);

/** The value of Xft.dpi in the text of the X resources ("Xft.dpi:\t192" on a line of its
    own); empty when there is none. */
[[nodiscard]] juce::String xftDpiIn (const juce::String& resources);

/** The factor for this process: GDK_SCALE from the environment and Xft.dpi from the
    display's resources (read once, through a connection of its own). */
[[nodiscard]] double ofThisDesktop();
}
