/*
 * Works out one window scale from two text settings: ofThisDesktop gathers them from the
 * environment and the X display, xftDpiIn picks the dpi out of the resource text, and fromSettings
 * turns both into a factor.
 */
#include "platform/DesktopScale.h"

#include "platform/OutsideText.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstring>

namespace DesktopScale
{
namespace
{
    constexpr double largest = 4.0;

    /** A positive number made only of digits (and one point, when allowed); 0 otherwise. */
    double plainNumber (const juce::String& text, bool mayHaveFraction)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty() || trimmed.length() > 8
            || ! trimmed.containsOnly (mayHaveFraction ? "0123456789." : "0123456789")
            || trimmed.indexOfChar ('.') != trimmed.lastIndexOfChar ('.'))
            return 0.0;
        return trimmed.getDoubleValue();
    }
}

double fromSettings (const juce::String& gdkScale, const juce::String& xftDpi)
{
    const auto whole = plainNumber (gdkScale, false);
    // A factor out of range, such as 5, is dropped rather than clamped, and the dpi decides
    // instead.
    if (whole >= 1.0 && whole <= largest)
        return whole;

    const auto dpi = plainNumber (xftDpi, true);
    if (dpi <= 0.0)
        return 1.0;
    // With 120 dpi, 120 / 96 * 4 is 5, giving 1.25; 100 dpi gives about 4.17, rounded to 4, so
    // 1.0.
    return juce::jlimit (1.0, largest, std::round (dpi / 96.0 * 4.0) / 4.0);
}

juce::String xftDpiIn (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
        if (line.trimStart().startsWith ("Xft.dpi:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return {};
}

double ofThisDesktop()
{
    juce::String resources;
    if (auto* display = XOpenDisplay (nullptr))
    {
        // Any program on the display may set these: bytes that aren't UTF-8 are left unread.
        if (const char* text = XResourceManagerString (display); text != nullptr && OutsideText::isUtf8 (text, std::strlen (text)))
            resources = juce::String::fromUTF8 (text);
        // The resource text belongs to the connection, so it must be copied before this frees it.
        XCloseDisplay (display);
    }
    return fromSettings (juce::SystemStats::getEnvironmentVariable ("GDK_SCALE", {}), xftDpiIn (resources));
}
}
