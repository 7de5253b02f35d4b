#pragma once

#include "platform/OwnFiles.h"

#include <juce_core/juce_core.h>

/** installed.json: one object whose keys are product ids. The apply step changes it in
    memory while it works and writes it after each entry. */
namespace InstalledRecord
{
/** The file's object, or an empty object when it is missing or unreadable; changes
    nothing. */
juce::var load (const juce::File& listFile);

/** The file's object for the apply step, which writes it again: an unreadable file is set
    aside and reported first (OwnFiles::read), so the records it held are never lost. */
[[nodiscard]] OwnFiles::Reading loadForChange (const juce::File& listFile);

/** Sets the product's key to { "version", placeKey (bundle or app), "installed" }, the
    last being the local time now in ISO 8601 with milliseconds and the UTC offset. */
void recordInstall (juce::var& record, const juce::String& productId, const juce::String& version,
                    const juce::String& placeKey, const juce::String& placeName);

void forget (juce::var& record, const juce::String& productId);

/** Creates the file's folder and replaces the file with a whole new one. False on failure. */
[[nodiscard]] bool save (const juce::File& listFile, const juce::var& record);
}
