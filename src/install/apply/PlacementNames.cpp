/*
 * Judges names by their text alone, without looking at the disk; the bundle rule is the app rule
 * plus an ending.
 */
#include "install/apply/PlacementNames.h"

namespace PlacementNames
{
bool containsControlCharacter (const juce::String& text)
{
    for (auto character : text)
        if (character < 0x20 || (character >= 0x7f && character <= 0x9f))
            return true;

    return false;
}

bool isAcceptableAppName (const juce::String& name)
{
    // ".." is refused anywhere, so "a..b" fails too.
    return name.isNotEmpty() && name != "."
        && ! name.containsAnyOf ("/\\:")
        && ! name.contains ("..")
        && ! containsControlCharacter (name);
}

bool isAcceptableBundleName (const juce::String& name)
{
    return isAcceptableAppName (name) && name.endsWithIgnoreCase (".vst3");
}

juce::String displayNameOf (const juce::String& path)
{
    // "/x/Echo.v2.vst3" gives "Echo.v2", as only the last ending goes.
    const auto lastPart = path.fromLastOccurrenceOf ("/", false, false);
    return lastPart.containsChar ('.') ? lastPart.upToLastOccurrenceOf (".", false, false) : lastPart;
}
}
