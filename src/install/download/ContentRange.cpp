/*
 * Splits a Content-Range value at its first dash and slash and returns the default, invalid range
 * for anything malformed.
 */
#include "install/download/ContentRange.h"

namespace
{
/** A run of decimal digits that fits a 64-bit count, else -1. */
juce::int64 countFrom (const juce::String& text)
{
    // Any 18 digits stay below 2^63 (about 9.2e18), so the conversion can't overflow.
    if (text.isEmpty() || text.length() > 18 || ! text.containsOnly ("0123456789"))
        return -1;
    return text.getLargeIntValue();
}
}

ContentRange parseContentRange (const juce::String& header)
{
    const auto text = header.trim();
    if (! text.startsWithIgnoreCase ("bytes "))
        return {};

    const auto rangeText = text.substring (6).trim();
    const auto dash = rangeText.indexOfChar ('-');
    const auto slash = rangeText.indexOfChar ('/');
    if (dash <= 0 || slash <= dash)
        return {};

    ContentRange range;
    range.first = countFrom (rangeText.substring (0, dash));
    range.last = countFrom (rangeText.substring (dash + 1, slash));
    const auto total = rangeText.substring (slash + 1);
    range.total = total == "*" ? -1 : countFrom (total);
    // A malformed total is -1 too, which isValid() alone would accept as unknown.
    if ((total != "*" && range.total < 0) || ! range.isValid())
        return {};
    return range;
}
