#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** Reading the shop's and the AI service's JSON without trusting it: every reader gives a
    plain default for a missing member or one of an unexpected type, and parsing refuses
    texts that would make the framework's parser recurse or slow down without bound. */
namespace JsonValues
{
    /** Nesting deeper than this is refused: the parser recurses once per level. */
    inline constexpr int maximumDepth = 64;
    /** More object members than this in one text are refused: the framework adds each
        member by searching the ones before it. */
    inline constexpr int maximumMembers = 10000;

    /** The object or array in `text`, or void when it is not JSON, nests deeper than
        maximumDepth or has more than maximumMembers members. */
    juce::var parse (const juce::String& text);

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
