#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** True when there is a display and a window manager runs on it. An alert window asks the X
    server about other windows as it is made; on a bare X server without a window manager
    that request ends the process, so tests that show dialogs ask this first. The README's
    test command always provides both (tools/with-desktop.sh). */
inline bool canShowDialogs()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    juce::ChildProcess wmctrl;
    return wmctrl.start ("wmctrl -m", 0) && wmctrl.waitForProcessToFinish (5000) && wmctrl.getExitCode() == 0;
}
