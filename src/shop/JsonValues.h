#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** Reading the values of the shop's and the AI service's JSON (parsed by OutsideJson)
    without trusting them: every reader gives a plain default for a missing member or one of
    an unexpected type. */
namespace JsonValues
{
    /** A string as it is, a number or boolean in its JSON form; empty for anything else
        (missing, null, an object or an array). */
    juce::String text (const juce::var& value);

    /** A finite number as it is; 0 for anything else. */
    double number (const juce::var& value);

    /** True only for JSON true or a number other than 0. */
    bool flag (const juce::var& value);

    /** The whole part of `value` (cut towards zero); 0 when it is not finite or does not
        fit in 64 bits. */
    juce::int64 wholePart (double value);
}
}
