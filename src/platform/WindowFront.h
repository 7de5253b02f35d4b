#pragma once

#include <juce_core/juce_core.h>

/** Bringing another program's window to the front, through the window manager. */
namespace WindowFront
{
/** Asks the window manager to activate the main window of process `pid`: the first
    window in its list that belongs to the process and is not a dialog of another
    window. A minimised window is restored by the activation. False when there is no
    display, no window manager, or no such window; nothing is changed then. */
bool bringProcessWindowToFront (int pid);
}
