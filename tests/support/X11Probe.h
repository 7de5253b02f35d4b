#pragma once

#include <juce_core/juce_core.h>

/** A look at the windows of an X display from outside, as a user sees them: which window a
    process shows, whether it is minimised and which one is active. Needs a window manager. */
class X11Probe
{
public:
    explicit X11Probe (const juce::String& displayName);
    ~X11Probe();

    bool isOpen() const noexcept { return display != nullptr; }

    /** The first managed top-level window of process `pid`; 0 when it has none. */
    unsigned long windowOf (int pid) const;

    /** Waits up to `timeoutMs` for process `pid` to show a window; 0 when none appeared. */
    unsigned long waitForWindowOf (int pid, int timeoutMs = 15000) const;

    /** The window the window manager calls active; 0 when none or unknown. */
    unsigned long activeWindow() const;

    /** True while `window` is minimised (iconic). */
    bool isMinimised (unsigned long window) const;

    /** Replaces the display's X resources (the root window's RESOURCE_MANAGER), as xrdb
        does when a desktop session starts. */
    bool setResources (const juce::String& resources) const;

    /** The class in the window's WM_CLASS (what xprop shows second, and what a launcher's
        StartupWMClass must match); empty when it has none. */
    juce::String windowClassOf (unsigned long window) const;

    /** Asks the window manager to minimise `window`, as its title-bar button would. */
    void minimise (unsigned long window) const;

private:
    void* display = nullptr;  // the Xlib Display, kept out of this header
    JUCE_DECLARE_NON_COPYABLE (X11Probe)
};
