#include "shop/JsonValues.h"

#include "platform/OutsideText.h"

#include <cmath>

namespace Shop::JsonValues
{
namespace
{
    /** One pass over the raw text that counts what the parser would build, tracking strings
        the way the parser reads them (either quote, a backslash hiding the next character). */
    bool isWithinLimits (const juce::String& text)
    {
        auto depth = 0;
        auto members = 0;

        for (auto* c = text.toRawUTF8(); *c != 0; ++c)
        {
            switch (*c)
            {
                case '"':
                case '\'':
                    c = OutsideText::endOfJsonString (c);
                    if (*c == 0)
                        return true;
                    break;
                case '{':
                case '[':
                    if (++depth > maximumDepth)
                        return false;
                    break;
                case '}':
                case ']': --depth; break;
                case ':':
                    if (++members > maximumMembers)
                        return false;
                    break;
                default: break;
            }
        }
        return true;
    }
}

juce::var parse (const juce::String& text)
{
    if (! isWithinLimits (text))
        return {};
    return OutsideText::parseJson (text);
}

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
    if (! std::isfinite (value) || value >= limit || value < -limit)
        return 0;
    return (juce::int64) value;
}
}
