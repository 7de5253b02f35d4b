#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder under the temporary folder, removed with everything in it at the end. */
struct ScratchFolder
{
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorn-tools-test", {}, false))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};
