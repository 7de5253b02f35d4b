#pragma once

#include <juce_graphics/juce_graphics.h>

/** The faces the Hub draws text in, made together on first use, before any other face: the
    display face (Michroma) and the interface face (Inter, regular and bold), both carried in
    the program, or "Segoe UI" instead of Inter where it is installed. Made first, they keep
    the framework from opening every font file of the system to list its faces (see
    SystemFonts), which on a desktop with many fonts takes longer than the rest of the
    start. They live until the program's static objects go, after JUCE has shut down. */

/** The display face; nullptr only if the font is missing from the build or FreeType rejects it. */
juce::Typeface::Ptr displayTypeface();

/** The display font's file bytes as embedded (nullptr and 0 when absent). */
const char* displayFontData (int& size);

/** The interface face's family name: "Segoe UI" where installed, otherwise "Inter". */
const juce::String& interfaceTypefaceName();
