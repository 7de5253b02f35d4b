/*
 * Checks that eliding the middle of a path returns a fitting text unchanged, and otherwise keeps
 * both ends around an ellipsis within the given width.
 */
#include "views/look/Fonts.h"

#include <gtest/gtest.h>

TEST (Fonts, ElideMiddleKeepsBothEndsOfWhatDoesNotFit)
{
    const auto font = Fonts::uiFont (12.5f);
    const juce::String path = "/home/ann/a-very-long-folder-name/that-goes-on-and-on/.local/share/vorn-audio";
    // Half the path's own width forces eliding whatever font the machine supplies, so no pixel
    // count is fixed here.
    const auto width = Fonts::textWidth (path, font) / 2.0f;

    EXPECT_EQ (Fonts::elideMiddle ("/opt/vorn-audio", font, width), "/opt/vorn-audio") << "what fits stays whole";

    const auto elided = Fonts::elideMiddle (path, font, width);
    EXPECT_TRUE (elided.contains (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")))) << elided;
    EXPECT_TRUE (elided.startsWith ("/home/ann/")) << elided;
    EXPECT_TRUE (elided.endsWith ("vorn-audio")) << elided;
    EXPECT_LE (Fonts::textWidth (elided, font), width);
    EXPECT_GT (Fonts::textWidth (elided, font), width * 0.8f) << "as much as fits";
}
