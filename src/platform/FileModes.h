#pragma once

#include <juce_core/juce_core.h>

/** Unix permission bits and symbolic links, which JUCE's File does not fully cover. */
namespace FileModes
{
/** The permission bits (the lower 12 bits of the mode) of the file itself, not of what a
    link points to; -1 when there is nothing at that path. */
int getMode (const juce::File& file);

/** Sets the permission bits of a file or folder. Links are followed, so callers leave
    links alone. False when the system refused. */
bool setMode (const juce::File& file, int mode);

/** True when the path itself is a symbolic link, also one whose target is missing. */
bool isSymbolicLink (const juce::File& file);

/** The text a symbolic link holds, unchanged; empty when the path is not a link. */
juce::String readLink (const juce::File& file);
}
