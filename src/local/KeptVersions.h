#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** The products the user went back on, each kept at the version chosen (product id to
    version), so that updates in bulk leave them alone. Kept in the Hub's data folder. */
namespace KeptVersions
{
using Map = std::map<juce::String, juce::String>;

/** What the data folder keeps; nothing for a missing file, or for an unreadable one,
    which is set aside and reported (OwnFiles::read). */
Map load (const juce::File& dataFolder);

/** Writes the whole map; false when the folder can't be written. */
bool save (const juce::File& dataFolder, const Map& kept);
}
