/*
 * Turns bytes into juce::String text and text into numbers, checking or rewriting the input before
 * the framework reads it. One sequence check decides what is well-formed UTF-8 for both isUtf8 and
 * fromUtf8, while fromFileBytes chooses an encoding from the leading bytes and the result of that
 * check. Text that has to be converted is rebuilt as UTF-8 in a memory stream and made into a
 * string at the end. number and wholeNumber rely on doubleValue for texts. Nothing is kept between
 * calls.
 */
#include "platform/OutsideText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace OutsideText
{
namespace
{
    /** The length of the well-formed UTF-8 sequence at bytes[0, available), or 0. */
    size_t sequenceLength (const uint8_t* bytes, size_t available)
    {
        // Reads one byte without a check, so `available` must be at least 1; the loops that call
        // this stop before it reaches 0.
        const auto lead = bytes[0];
        if (lead < 0x80)
            return 1;

        size_t length = 0;
        uint32_t codePoint = 0;
        uint32_t smallest = 0;
        // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII, and
        // leads above 0xf4 because they would pass U+10FFFF.
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            length = 2;
            codePoint = lead & 0x1fu;
            smallest = 0x80;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            codePoint = lead & 0x0fu;
            smallest = 0x800;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return 0;
        }

        // A sequence cut off by the end of the data is malformed, and this test also keeps the
        // loop below within the data.
        if (available < length)
            return 0;

        for (size_t index = 1; index < length; ++index)
        {
            if ((bytes[index] & 0xc0) != 0x80)
                return 0;
            codePoint = (codePoint << 6) | (bytes[index] & 0x3fu);
        }

        const bool isSurrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
        // The lead byte alone doesn't rule out every bad form. E0 80 80 gives 0, below the
        // smallest 0x800; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, above
        // the last code point.
        return codePoint < smallest || codePoint > 0x10ffff || isSurrogate ? 0 : length;
    }

    // Splits the code point into groups of six bits from the low end, with the rest in the lead
    // byte: U+20AC becomes E2 82 AC. It doesn't check for surrogates, so callers replace them
    // first.
    void writeUtf8 (juce::MemoryOutputStream& out, juce::juce_wchar character)
    {
        const auto codePoint = (uint32_t) character;
        if (codePoint < 0x80)
        {
            out.writeByte ((char) codePoint);
        }
        else if (codePoint < 0x800)
        {
            out.writeByte ((char) (0xc0 | (codePoint >> 6)));
            out.writeByte ((char) (0x80 | (codePoint & 0x3f)));
        }
        else if (codePoint < 0x10000)
        {
            out.writeByte ((char) (0xe0 | (codePoint >> 12)));
            out.writeByte ((char) (0x80 | ((codePoint >> 6) & 0x3f)));
            out.writeByte ((char) (0x80 | (codePoint & 0x3f)));
        }
        else
        {
            out.writeByte ((char) (0xf0 | (codePoint >> 18)));
            out.writeByte ((char) (0x80 | ((codePoint >> 12) & 0x3f)));
            out.writeByte ((char) (0x80 | ((codePoint >> 6) & 0x3f)));
            out.writeByte ((char) (0x80 | (codePoint & 0x3f)));
        }
    }

    juce::String textOf (const juce::MemoryOutputStream& utf8)
    {
        const auto* start = static_cast<const char*> (utf8.getData());
        return juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + utf8.getDataSize()));
    }

    juce::String fromUtf16 (const uint8_t* bytes, size_t size, bool isBigEndian)
    {
        juce::MemoryOutputStream out (size * 2);
        const auto unitAt = [&] (size_t index) {
            const auto first = (uint32_t) bytes[index * 2];
            const auto second = (uint32_t) bytes[index * 2 + 1];
            return isBigEndian ? (first << 8) | second : (second << 8) | first;
        };

        // Rounds down, so an odd byte at the end is dropped and unitAt never reads past the data.
        const auto units = size / 2;
        for (size_t index = 0; index < units; ++index)
        {
            const auto unit = unitAt (index);
            const bool isHighSurrogate = unit >= 0xd800 && unit <= 0xdbff;
            const bool isLowSurrogate = unit >= 0xdc00 && unit <= 0xdfff;

            if (isHighSurrogate && index + 1 < units && unitAt (index + 1) >= 0xdc00 && unitAt (index + 1) <= 0xdfff)
            {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is used
                // up here, so the index moves on one more.
                writeUtf8 (out, (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (unitAt (index + 1) - 0xdc00)));
                ++index;
            }
            else
            {
                // A surrogate without its partner has no UTF-8 form, so it becomes U+FFFD; the
                // unit after it is then read on its own.
                writeUtf8 (out, isHighSurrogate || isLowSurrogate ? (juce::juce_wchar) 0xfffd : (juce::juce_wchar) unit);
            }
        }
        return textOf (out);
    }

    /** Moves `c` past a run of digits, and gives the run without its leading zeros. */
    std::string_view digitsAt (const char*& c)
    {
        // Leading zeros don't add to an exponent's value, so they mustn't count towards its
        // length. A run of zeros alone gives an empty view, with `c` still moved past it.
        while (*c == '0')
            ++c;
        const auto* start = c;
        while (juce::CharacterFunctions::isDigit (*c))
            ++c;
        return { start, (size_t) (c - start) };
    }

    /** The framework reads an exponent into an int; nine digits always fit. */
    constexpr size_t longestExponent = 9;
}

bool isUtf8 (const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    for (size_t index = 0; index < size;)
    {
        const auto length = sequenceLength (bytes + index, size - index);
        if (length == 0)
            return false;
        index += length;
    }
    return true;
}

juce::String fromUtf8 (const void* data, size_t size, juce::juce_wchar replacement)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (size == 0)
        return {};
    if (isUtf8 (data, size))
        return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes)),
                             juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + size)));

    juce::MemoryOutputStream out (size + 16);
    for (size_t index = 0; index < size;)
    {
        const auto length = sequenceLength (bytes + index, size - index);
        if (length == 0)
        {
            // Moves on by a single byte, so a good character right after a broken sequence isn't
            // lost: E2 82 41 gives two replacements and then "A".
            writeUtf8 (out, replacement);
            ++index;
            continue;
        }
        out.write (bytes + index, length);
        index += length;
    }
    return textOf (out);
}

juce::String fromFileBytes (const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    // The mark is cut off before decoding, and FE as its first byte means big-endian. This has to
    // come before the UTF-8 test, as neither FE nor FF can occur in UTF-8.
    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return fromUtf16 (bytes + 2, size - 2, bytes[0] == 0xfe);

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    if (isUtf8 (bytes, size))
        return fromUtf8 (bytes, size);

    // Each byte is its own code point up to 0xFF, which takes at most two bytes in UTF-8: E9
    // becomes C3 A9.
    juce::MemoryOutputStream out (size * 2);
    for (size_t index = 0; index < size; ++index)
        writeUtf8 (out, (juce::juce_wchar) bytes[index]);
    return textOf (out);
}

int intValue (const juce::String& text)
{
    auto c = text.getCharPointer().findEndOfWhitespace();
    const bool isNegative = *c == '-';
    if (isNegative)
        ++c;

    // Unsigned, so that it wraps where the framework's reading does, and negated unsigned.
    uint32_t value = 0;
    for (auto character = c.getAndAdvance(); character >= '0' && character <= '9'; character = c.getAndAdvance())
        value = value * 10 + (uint32_t) (character - '0');
    // For "-2147483648" the value is 2147483648, whose unsigned negation is the same bit pattern
    // and reads as the smallest int. "4294967297" wraps to 1.
    return (int) (isNegative ? 0u - value : value);
}

double doubleValue (const juce::String& text)
{
    // Every long exponent becomes "999": whichever of them the reader takes, the number is
    // beyond any double's range either way, and the others it never reads.
    std::string bytes (text.toRawUTF8());
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        if (bytes[index] != 'e' && bytes[index] != 'E')
            continue;

        auto* start = bytes.c_str() + index + 1;
        if (*start == '+' || *start == '-')
            ++start;
        const auto* end = start;
        // digitsAt moves `end` past the whole run, zeros included, so the replacement covers all
        // of it. "1e0000000005" has one digit that counts and stays as it is; "1e12345678901"
        // becomes "1e999".
        if (digitsAt (end).size() > longestExponent)
        {
            // Kept as an offset, because replacing may move the string's storage and leave `start`
            // and `end` dangling.
            const auto from = (size_t) (start - bytes.c_str());
            bytes.replace (from, (size_t) (end - start), "999");
        }
    }
    return juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size()).getDoubleValue();
}

double number (const juce::var& value)
{
    return value.isString() ? doubleValue (value.toString()) : (double) value;
}

juce::int64 wholeNumber (const juce::var& value)
{
    // Integers skip the detour through a double, which can't hold each one above 2^53 exactly.
    if (value.isInt() || value.isInt64() || value.isBool())
        return (juce::int64) value;

    constexpr auto limit = 9223372036854775808.0;  // 2^63, exact as a double
    const auto whole = number (value);
    // The two ends differ: -2^63 is itself a valid int64 and passes, while 2^63 is one more than
    // the largest and gives 0. The test must come before the cast, which is undefined for values
    // out of range.
    if (! std::isfinite (whole) || whole >= limit || whole < -limit)
        return 0;
    return (juce::int64) whole;
}
}
