/*
 * Reads window state from an X server through its own connection, using the properties a window
 * manager keeps on the root window and on each client window. Most queries go through property,
 * which returns an empty list when there is nothing to read, so they answer 0 or false instead of
 * failing. Without a connection the methods do nothing and return their empty value.
 */
#include "support/X11Probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace
{
Display* asDisplay (void* display) { return static_cast<Display*> (display); }

// Xlib's default error handler ends the process, which would leave the session's
// servers behind; a window that closed while we looked is simply not there.
int ignoreError (Display*, XErrorEvent*) { return 0; }

// Reads a property made of 32-bit items. Passing True looks the atom up without creating it, so a
// name no client has used gives an empty list. Xlib hands format 32 data over as an array of
// longs, even where a long has 64 bits, hence the cast to unsigned long.
std::vector<unsigned long> property (Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> items;
    const auto atom = XInternAtom (display, name, True);
    if (atom == None)
        return items;

    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, window, atom, 0, 1 << 16, False, type, &actualType, &format, &count, &after, &data) == Success
        && data != nullptr && format == 32)
    {
        const auto* values = reinterpret_cast<const unsigned long*> (data);
        items.assign (values, values + count);
    }
    if (data != nullptr)
        XFree (data);
    return items;
}
}

X11Probe::X11Probe (const juce::String& displayName)
    : display (XOpenDisplay (displayName.toRawUTF8()))
{
    // The handler is one setting for the whole process, so it also covers errors on other Xlib
    // connections.
    XSetErrorHandler (ignoreError);
}

X11Probe::~X11Probe()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

unsigned long X11Probe::windowOf (int pid) const
{
    if (display == nullptr)
        return 0;
    auto* d = asDisplay (display);
    for (auto window : property (d, DefaultRootWindow (d), "_NET_CLIENT_LIST", XA_WINDOW))
    {
        // Windows that don't state their process id are passed over.
        const auto owner = property (d, (Window) window, "_NET_WM_PID", XA_CARDINAL);
        if (! owner.empty() && (int) owner.front() == pid)
            return window;
    }
    return 0;
}

unsigned long X11Probe::waitForWindowOf (int pid, int timeoutMs) const
{
    // Looks first and sleeps after: with 250 ms it looks at about 0, 100 and 200 ms. A timeout of
    // 0 never looks.
    for (int waited = 0; waited < timeoutMs; waited += 100)
    {
        if (const auto window = windowOf (pid))
            return window;
        juce::Thread::sleep (100);
    }
    return 0;
}

unsigned long X11Probe::activeWindow() const
{
    if (display == nullptr)
        return 0;
    auto* d = asDisplay (display);
    const auto active = property (d, DefaultRootWindow (d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

bool X11Probe::isMinimised (unsigned long window) const
{
    if (display == nullptr)
        return false;
    auto* d = asDisplay (display);
    // WM_STATE is both the property's name and its type; its first item is the state.
    const auto wmState = XInternAtom (d, "WM_STATE", True);
    const auto state = wmState == None ? std::vector<unsigned long>() : property (d, (Window) window, "WM_STATE", wmState);
    return ! state.empty() && state.front() == IconicState;
}

bool X11Probe::setResources (const juce::String& resources) const
{
    if (display == nullptr)
        return false;
    auto* d = asDisplay (display);
    const auto* text = resources.toRawUTF8();
    XChangeProperty (d, DefaultRootWindow (d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (text), (int) std::strlen (text));
    // Waits until the server has handled the change, so a program started next finds the new
    // resources.
    XSync (d, False);
    return true;
}

juce::String X11Probe::windowClassOf (unsigned long window) const
{
    if (display == nullptr || window == 0)
        return {};
    XClassHint hint {};
    if (XGetClassHint (asDisplay (display), (Window) window, &hint) == 0)
        return {};
    // The text is copied here, before Xlib's two strings are freed.
    const auto windowClass = juce::String::fromUTF8 (hint.res_class != nullptr ? hint.res_class : "");
    if (hint.res_name != nullptr)
        XFree (hint.res_name);
    if (hint.res_class != nullptr)
        XFree (hint.res_class);
    return windowClass;
}

void X11Probe::minimise (unsigned long window) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    // This only sends a request, which the flush pushes out; isMinimised may still say false right
    // after.
    XIconifyWindow (d, (Window) window, DefaultScreen (d));
    XFlush (d);
}
