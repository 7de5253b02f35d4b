#pragma once

#include <juce_core/juce_core.h>

namespace Catalog
{
/** True when the text begins with "https://" or "http://", in any letter case. */
bool isWebAddress (const juce::String& text);

/** Turns a picture or package reference from the catalog into something fetchable:
    web addresses, absolute paths, "shop:" references and empty text come back as they
    are; anything else is taken relative to the catalog's own location (its address up
    to the last "/", or the folder of the catalog file). */
juce::String resolveReference (const juce::String& catalogSource, const juce::String& reference);
}
