/*
 * Checks that OutsideJson::parse turns standard JSON into juce::var values and refuses anything
 * else. One accepted document is probed value by value, then a table of malformed texts goes
 * through the overload that fills a var and returns a result. Where a void is expected, that var
 * starts out as 1, so the check fails if the parser leaves the old value in place. Depth and
 * member limits are taken from OutsideJson's own constants, so the inputs follow when those
 * change.
 */
#include "platform/OutsideJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace std::string_literals;

TEST (OutsideJson, ReadsStandardJsonIntoTheFrameworksValues)
{
    // The exponent of "tiny" is padded with zeros and still means -5. "name" comes twice, and the
    // later value has to win.
    const auto parsed = OutsideJson::parse (R"({"name": "the first one", "small": 42, "large": 9223372036854775807,
        "least": -9223372036854775808, "half": 0.5, "tiny": 2E-000000000000000005, "yes": true, "none": null,
        "list": [1, "two", {"three": 3}], "name": "the later one wins"})");
    ASSERT_TRUE (parsed.isObject());
    EXPECT_EQ (parsed["name"].toString(), "the later one wins");
    EXPECT_TRUE (parsed["small"].isInt());
    EXPECT_EQ ((int) parsed["small"], 42);
    EXPECT_TRUE (parsed["large"].isInt64());
    EXPECT_EQ ((juce::int64) parsed["large"], std::numeric_limits<juce::int64>::max());
    EXPECT_EQ ((juce::int64) parsed["least"], std::numeric_limits<juce::int64>::min());
    EXPECT_EQ ((double) parsed["half"], 0.5);
    EXPECT_DOUBLE_EQ ((double) parsed["tiny"], 2e-5);
    EXPECT_TRUE (parsed["yes"].isBool() && (bool) parsed["yes"]);
    EXPECT_TRUE (parsed["none"].isVoid());
    EXPECT_EQ (parsed["list"].size(), 3);
    EXPECT_EQ ((int) parsed["list"][2]["three"], 3);

    const auto letters = OutsideJson::parse (juce::String::fromUTF8 (R"(["Łódź \u00c6r\ud83d\ude00"])"));
    EXPECT_EQ (letters[0].toString(), juce::String::fromUTF8 ("Łódź Ær\xf0\x9f\x98\x80"));

    juce::var nothing { 1 };
    EXPECT_TRUE (OutsideJson::parse (" \n\t", nothing).wasOk()) << "no text reads as nothing";
    EXPECT_TRUE (nothing.isVoid());
}

TEST (OutsideJson, AnythingButWellFormedStandardJsonIsUnreadable)
{
    auto nested = [] (int depth) { return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']'); };
    std::string crowded = "{";
    // Running up to and including maximumMembers makes one member more than the limit. The names
    // all differ, so none can be merged as duplicates.
    for (int i = 0; i <= OutsideJson::maximumMembers; ++i)
        crowded += (i > 0 ? ",\"m" : "\"m") + std::to_string (i) + "\": 0";
    crowded += "}";

    const std::string cases[] = {
        R"({"size": 9223372036854775808})",   // beyond 64 bits
        R"([18446744073709551616])",          // beyond unsigned 64 bits too
        R"([1e9999999999])",                  // beyond a double
        R"([-[006890346701660822])",          // a minus sign before something other than a digit
        R"([- 5])",
        R"({"size": 0001})",                  // leading zeros
        R"(['single quotes'])",
        R"([1, 2,])",
        R"({"a": 1} and more)",
        R"("a string alone")",
        R"(42)",
        R"(["\ud800"])",                      // a lone surrogate
        R"({"": "a member without a name"})",
        R"({"\u0000x": "a name the framework reads as empty"})",
        "[\"caf\xe9\"]"s,                     // not UTF-8
        "[1]\xcb"s,
        "[\"half a letter \xcb\"]"s,
        nested (OutsideJson::maximumDepth + 1),
        crowded,
    };
    for (const auto& c : cases)
    {
        juce::var parsed { 1 };
        EXPECT_TRUE (OutsideJson::parse (c.data(), c.size(), parsed).failed()) << c.substr (0, 60);
        EXPECT_TRUE (parsed.isVoid()) << c.substr (0, 60);
    }

    juce::var deepest;
    // The deepest nesting allowed still parses. Its length is twice the depth, one opening and one
    // closing bracket per level.
    EXPECT_TRUE (OutsideJson::parse (nested (OutsideJson::maximumDepth).c_str(), (size_t) OutsideJson::maximumDepth * 2, deepest).wasOk());
}
