#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Writes Unix permission bits into a finished zip's central directory, the way Info-ZIP
    stores them (upper 16 bits of the external attributes, "made by" Unix).

    JUCE's zip builder leaves the attributes at zero, which unpackers read as "no mode", so a
    program inside a package would lose its execute bit. modeForEntry gets each entry's
    stored name and returns its mode, for example 0755; returning 0 leaves the entry alone.
    Returns an error text, empty on success. */
[[nodiscard]] juce::String setZipUnixModes (juce::MemoryBlock& zip,
                                            const std::function<int (const juce::String& entryName)>& modeForEntry);
