/*
 * Checks how a display scale is worked out from two settings given as text, and how the DPI
 * setting is found in a list of resources.
 */
#include "platform/DesktopScale.h"

#include <gtest/gtest.h>

TEST (DesktopScale, GdkScaleFirstThenXftDpiToTheNearestQuarter)
{
    struct Case
    {
        const char* gdkScale;
        const char* xftDpi;
        double expected;
    };
    // A usable GDK scale decides alone, so "1" beats "192", while "0" and "1.5" are passed over.
    // Otherwise the DPI is divided by 96: 110 gives about 1.146, rounded to 1.25, and the result
    // stays between 1 and 4.
    const Case cases[] {
        { "", "", 1.0 },
        { "", "96", 1.0 },
        { "", "144", 1.5 },
        { "", "192", 2.0 },
        { "", "120", 1.25 },
        { "", "110", 1.25 },
        { "", "72", 1.0 },
        { "", "1000", 4.0 },
        { "", "192.0", 2.0 },
        { "", "-192", 1.0 },
        { "", "lots", 1.0 },
        { "2", "96", 2.0 },
        { "1", "192", 1.0 },
        { "0", "192", 2.0 },
        { "1.5", "192", 2.0 },
        { "9", "", 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (DesktopScale::fromSettings (c.gdkScale, c.xftDpi), c.expected) << c.gdkScale << " / " << c.xftDpi;
}

TEST (DesktopScale, FindsXftDpiAmongTheResources)
{
    EXPECT_EQ (DesktopScale::xftDpiIn ("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), "192");
    EXPECT_EQ (DesktopScale::xftDpiIn ("*customization:\t-color\n"), "");
    EXPECT_EQ (DesktopScale::xftDpiIn (""), "");
}
