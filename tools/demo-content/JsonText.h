#pragma once

#include <juce_core/juce_core.h>

/** JSON in the multi-line form with "\n" line ends (JUCE's own writer defaults to "\r\n").
    The catalog's signature covers these exact bytes, so every writer of a catalog uses this. */
juce::String toJsonText (const juce::var& value);
