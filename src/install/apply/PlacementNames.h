#pragma once

#include <juce_core/juce_core.h>

/** The rules a name from the catalog must meet before the administrator step uses it as a
    place on disk. Each refuses names that are empty, "." or "..", that climb out with "..",
    that hold a path separator ("/" or "\"), a drive colon or a control character. */
namespace PlacementNames
{
/** A VST3 bundle folder name: additionally ends with ".vst3" (letter case ignored). */
bool isAcceptableBundleName (const juce::String& name);

/** An app folder name or the name of the program inside it. */
bool isAcceptableAppName (const juce::String& name);

bool containsControlCharacter (const juce::String& text);

/** The name the "is in use" text shows for a path: the text between the last "/" and
    the last "." after it (the whole last part when it has no "."). */
juce::String displayNameOf (const juce::String& path);
}
