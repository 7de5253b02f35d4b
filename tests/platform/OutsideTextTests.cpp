/*
 * Checks how OutsideText validates and decodes bytes, and how it reads numbers from text or a
 * juce::var. The helpers hand over a std::string's data together with its size, so zero bytes
 * inside the input are not taken for its end. Expected texts are spelled as UTF-8 bytes, which
 * keeps them independent of the source file's encoding.
 */
#include "platform/OutsideText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
std::string str (const juce::String& text) { return text.toStdString(); }

bool isUtf8 (const std::string& bytes) { return OutsideText::isUtf8 (bytes.data(), bytes.size()); }

juce::String fromFile (const std::string& bytes) { return OutsideText::fromFileBytes (bytes.data(), bytes.size()); }

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
}

// Besides stray lead bytes, the refused inputs cover a sequence cut short (c3), a lone
// continuation (80), overlong forms (c0 af, e0 80 af), a surrogate (ed a0 80), a code point past
// U+10FFFF (f4 90 80 80) and the bytes f5 and ff, which UTF-8 never uses.
TEST (OutsideText, Utf8MustBeWellFormed)
{
    using namespace std::string_literals;
    // The s suffix keeps the full length, so "a\0b"s is three bytes. f4 8f bf bf is U+10FFFF, the
    // last valid code point.
    for (const auto& good : { ""s, "plain"s, "Zo\xc3\xab"s, "\xe2\x82\xac"s, "\xf0\x9f\x8e\xb9"s, "\xf4\x8f\xbf\xbf"s, "a\0b"s })
        EXPECT_TRUE (isUtf8 (good)) << good;

    // The first four are what the framework's own check lets through: a lead byte followed
    // by bytes that are no continuation. Strings holding them are read past their end.
    for (const auto& bad : { "\xd0 "s, "clic\xd0 \"Install\""s, "\xe1 \x80"s, "\xf1\x80 \x80"s, "\xc3"s, "\x80"s, "\xc0\xaf"s,
                             "\xe0\x80\xaf"s, "\xed\xa0\x80"s, "\xf4\x90\x80\x80"s, "\xf5\x80\x80\x80"s, "\xff"s })
        EXPECT_FALSE (isUtf8 (bad)) << juce::String::toHexString (bad.data(), (int) bad.size());
}

TEST (OutsideText, MalformedBytesBecomeTheReplacement)
{
    // Each of the four bad bytes (d0, f1, 80, 80) becomes one replacement, U+FFFD or the character
    // passed in. The spaces after them survive, so a broken lead byte must not swallow what
    // follows it.
    const std::string text = "a\xd0 b \xc3\xab\xf1\x80 \x80";
    EXPECT_EQ (OutsideText::fromUtf8 (text.data(), text.size()), utf8 ("a\xef\xbf\xbd b \xc3\xab\xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd"));
    EXPECT_EQ (str (OutsideText::fromUtf8 (text.data(), text.size(), '?')), "a? b \xc3\xab?? ?");

    const std::string good = "Zo\xc3\xab";
    EXPECT_EQ (OutsideText::fromUtf8 (good.data(), good.size()), utf8 ("Zo\xc3\xab"));
    // A null pointer is accepted when the size is zero.
    EXPECT_TRUE (OutsideText::fromUtf8 (nullptr, 0).isEmpty());
}

TEST (OutsideText, FileBytesAsATextFileReadsThem)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string bytes;
        const char* text;
    };
    // Some literals are split because A and B are hex digits: "\xfeA" would be read as one escape.
    // In the first case 3c d8 b9 df is little-endian for D83C DFB9, which joins to U+1F3B9. In the
    // last, d0 is no valid UTF-8 before a space, so it is read as U+00D0, in UTF-8 c3 90.
    const Case cases[] = {
        { "\xff\xfe"
          "A\0\x3c\xd8\xb9\xdf"s,
          "A\xf0\x9f\x8e\xb9" },                      // UTF-16 LE with a surrogate pair
        { "\xfe\xff\0A\xd8\x3c"s, "A\xef\xbf\xbd" },  // UTF-16 BE ending in half a pair
        { "\xff\xfe\x00\xdc"
          "B\0"s,
          "\xef\xbf\xbd"
          "B" },                                      // a lone second half
        { "\xef\xbb\xbfZo\xc3\xab"s, "Zo\xc3\xab" },  // UTF-8 after its mark
        { "caf\xe9"s, "caf\xc3\xa9" },                // not UTF-8: one character per byte
        { "\xd0 x"s, "\xc3\x90 x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fromFile (c.bytes), utf8 (c.text)) << c.text;
}

TEST (OutsideText, NumbersFromTextReadWithoutOverflowing)
{
    EXPECT_EQ (OutsideText::intValue (" 42px"), 42);
    EXPECT_EQ (OutsideText::intValue ("-17"), -17);
    EXPECT_EQ (OutsideText::intValue ("-2147483648"), std::numeric_limits<int>::min());
    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1.
    EXPECT_EQ (OutsideText::intValue ("4294967297"), 1) << "wraps as the framework's reading does";
    EXPECT_EQ (OutsideText::intValue ("x1"), 0);

    EXPECT_EQ (OutsideText::doubleValue ("2.5s"), 2.5);
    EXPECT_EQ (OutsideText::doubleValue ("1e3"), 1000.0);
    // These exponents don't fit in an int, so they have to end in infinity or zero without
    // overflowing while their digits are added up. isinf accepts either sign.
    EXPECT_TRUE (std::isinf (OutsideText::doubleValue ("1e99999999999")));
    EXPECT_TRUE (std::isinf (OutsideText::doubleValue ("-7E+0000000000012345678901")));
    EXPECT_EQ (OutsideText::doubleValue ("3e-99999999999"), 0.0);
    EXPECT_EQ (OutsideText::doubleValue ("12 e99999999999"), 12.0) << "an exponent it doesn't read stays unread";
}

TEST (OutsideText, WholeNumbersBeyond64BitsAreZero)
{
    struct Case
    {
        juce::var value;
        juce::int64 whole;
    };
    // Doubles lose their fraction towards zero. NaN and values outside the range give 0, as
    // converting them directly to an integer is undefined in C++. For text the edge is exact:
    // -9223372036854775808 is the least 64-bit value and is read, while 9223372036854775808 is one
    // past the greatest and gives 0.
    const Case cases[] = {
        { 7, 7 },
        { (juce::int64) 5000000000, 5000000000 },
        { true, 1 },
        { 2.9, 2 },
        { -2.9, -2 },
        { 1.0e300, 0 },
        { -1.0e300, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { "1700000000000", 1700000000000 },
        { "-9223372036854775808", std::numeric_limits<juce::int64>::min() },
        { "9223372036854775808", 0 },
        { "1e99999999999", 0 },
        { "soon", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (OutsideText::wholeNumber (c.value), c.whole) << c.value.toString();
}
