#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Shop
{
/** The hand-off file through which the Studio gets the AI service's token from the Hub: a
    properties file (XML) with "vornToken" and "vornTokenFrom" ("hub" when the Hub wrote the
    token). `file` is its full path, chosen by the application. */

/** Writes the token unless the Studio put one there itself. False when the file couldn't be
    written. The file is kept private to this user (mode 0600) and replaced whole; every
    other value in it stays. A file that exists but can't be read is left alone (false). */
bool writeStudioToken (const juce::String& token, const juce::File& file);

/** Where the hand-off file lives for this user outside test mode (what juce::PropertiesFile
    gives for application name "keys", folder "TevAudio/Studio", suffix ".settings"). */
juce::File defaultStudioTokenFile();

/** The options both the Hub and the Studio open the hand-off file with. */
juce::PropertiesFile::Options studioTokenFileOptions();
}
