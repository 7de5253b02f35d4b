#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The system's fonts, as far as the Hub needs them. */
namespace SystemFonts
{
/** The folder holding the installed face of `family` (letter case ignored), as fontconfig
    knows it; a default File when none is installed. */
juce::File folderOf (const juce::String& family);

/** The folder of the face fontconfig chooses for a generic name ("sans-serif", "monospace");
    a default File when it chooses none. */
juce::File folderOfDefault (const juce::String& genericName);

/** Runs `makeFaces` while the framework's list of faces, which it builds once, at its
    first typeface, by opening every font file of the folders it looks in, looks only in
    `folders` (none at all when empty). The faces the program carries join that list as
    they are made; any other face a text needs is still found through fontconfig, one file
    at a time. A list made earlier stays as it is. Call it before other threads run. */
void makeFacesWithListLimitedTo (const juce::Array<juce::File>& folders, const std::function<void()>& makeFaces);
}
