#include "platform/WindowFront.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <optional>

namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

int ignoreError (Display*, XErrorEvent*) { return 0; }

/** Xlib's default answer to an error (a window that closed while we looked at it) ends
    the process; while this lives, errors are ignored instead. The handler is global, so
    it is swapped only around our own calls, all on the message thread. */
struct QuietErrors
{
    explicit QuietErrors (Display* displayToSync) : display (displayToSync), previous (XSetErrorHandler (ignoreError)) {}
    ~QuietErrors()
    {
        XSync (display, False);
        XSetErrorHandler (previous);
    }

    Display* display;
    XErrorHandler previous;
};

/** The 32-bit items of a window property of type `type`; empty when it is absent. */
std::vector<unsigned long> cardinalProperty (Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;

    if (XGetWindowProperty (display, window, property, 0, 1 << 16, False, type, &actualType, &actualFormat,
                            &count, &bytesAfter, &data)
            == Success
        && data != nullptr && actualType == type && actualFormat == 32)
    {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*> (data);
        items.assign (values, values + count);
    }
    if (data != nullptr)
        XFree (data);
    return items;
}

std::optional<Window> mainWindowOf (Display* display, int pid)
{
    const auto clientList = XInternAtom (display, "_NET_CLIENT_LIST", True);
    const auto wmPid = XInternAtom (display, "_NET_WM_PID", True);
    if (clientList == None || wmPid == None)
        return std::nullopt;  // no window manager that keeps the list

    for (auto window : cardinalProperty (display, DefaultRootWindow (display), clientList, XA_WINDOW))
    {
        const auto owner = cardinalProperty (display, (Window) window, wmPid, XA_CARDINAL);
        if (owner.empty() || (int) owner.front() != pid)
            continue;

        Window transientFor = None;
        if (XGetTransientForHint (display, (Window) window, &transientFor) && transientFor != None)
            continue;  // a dialog that belongs to another window

        return (Window) window;
    }
    return std::nullopt;
}
}

namespace WindowFront
{
bool bringProcessWindowToFront (int pid)
{
    const DisplayConnection display { XOpenDisplay (nullptr) };
    if (display == nullptr)
        return false;

    const QuietErrors quietErrors { display.get() };
    const auto window = mainWindowOf (display.get(), pid);
    const auto activeWindow = XInternAtom (display.get(), "_NET_ACTIVE_WINDOW", True);
    if (! window.has_value() || activeWindow == None)
        return false;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = activeWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // asked for by the user through another program, so no focus-stealing rule applies
    event.xclient.data.l[1] = CurrentTime;

    XSendEvent (display.get(), DefaultRootWindow (display.get()), False,
                SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush (display.get());
    return true;
}
}
