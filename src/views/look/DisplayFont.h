#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded display typeface, Michroma Regular (src/resources/fonts), made from memory
    on first use and kept for the rest of the run. nullptr only if the font is missing from
    the build or FreeType rejects it. Safe to call from any thread. */
juce::Typeface::Ptr displayTypeface();

/** The display font's file bytes as embedded (nullptr and 0 when absent). */
const char* displayFontData (int& size);
