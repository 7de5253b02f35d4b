/*
 * Reads loosely typed JSON values, checking the type first because juce::var would convert by
 * itself, for example the text "12" to the number 12. flag goes through number, so an infinite
 * value counts as false.
 */
#include "shop/JsonValues.h"

#include <cmath>

namespace Shop::JsonValues
{
juce::String text (const juce::var& value)
{
    if (value.isString())
        return value.toString();
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return juce::JSON::toString (value);
    return {};
}

double number (const juce::var& value)
{
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return 0.0;
    const auto result = (double) value;
    return std::isfinite (result) ? result : 0.0;
}

bool flag (const juce::var& value)
{
    if (value.isBool())
        return (bool) value;
    return number (value) != 0.0;
}

juce::int64 wholePart (double value)
{
    // 2^63 is exact as a double; anything at or past it would overflow the cast.
    constexpr auto limit = 9223372036854775808.0;
    // -2^63 itself still fits, hence "<" on that side.
    if (! std::isfinite (value) || value >= limit || value < -limit)
        return 0;
    return (juce::int64) value;
}
}
