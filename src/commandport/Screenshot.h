#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The command port's pictures: their file names and drawing a component into a PNG. */
namespace Screenshot
{
/** NAME as a legal file name ("hub" when it gives none), "-", the counter with at least
    three digits, ".png". Pure. */
[[nodiscard]] juce::String fileName (const juce::String& name, int counter);

/** The file beside a main picture that holds the open dialog: "...-dialog.png". */
[[nodiscard]] juce::File dialogFileFor (const juce::File& mainPicture);

/** Draws the whole component with its children in physical pixels (the desktop's scale:
    a window 1240 wide at scale 2 gives a picture 2480 wide) and writes it as a PNG,
    replacing a file there (never a folder). Returns the picture's size, or an empty rectangle with
    `error` filled when the file couldn't be written. */
juce::Rectangle<int> write (juce::Component& component, const juce::File& file, juce::String& error);
}
