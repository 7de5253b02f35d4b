/*
 * Parses JSON text with simdjson and copies the parsed tree into the framework's var. The
 * overloads for a juce::String lead to the one for raw bytes, which sets aside blank text, parses
 * the rest, requires an object or array at the root and then lets build() walk the tree
 * recursively. build() passes the first reason for a failure up through every level, and the
 * caller's result is filled in once the whole tree has been built. The parser is shared by the
 * calls on one thread, and its elements point into its buffers.
 */
#include "platform/OutsideJson.h"

#include <simdjson.h>

#include <cstring>
#include <limits>
#include <string_view>

namespace OutsideJson
{
namespace
{
    juce::String textOf (std::string_view utf8)
    {
        // The parser has checked the whole text and unescaped it into well-formed UTF-8.
        return juce::String (juce::CharPointer_UTF8 (utf8.data()), juce::CharPointer_UTF8 (utf8.data() + utf8.size()));
    }

    /** Builds the var for `element`, or gives the reason it can't be read. */
    juce::String build (const simdjson::dom::element& element, int depth, juce::var& out)
    {
        using Type = simdjson::dom::element_type;

        switch (element.type())
        {
            case Type::OBJECT:
            {
                // The root comes in at depth 0 and each level adds one, so containers at depths 0
                // to 63 are built and one at depth 64 is refused. Scalars aren't counted, so the
                // 64th container can still hold them.
                if (depth >= maximumDepth)
                    return "Nested too deeply";
                const auto object = element.get_object().value_unsafe();  // held, as the array below
                if (object.size() > (size_t) maximumMembers)
                    return "An object with too many members";

                auto* built = new juce::DynamicObject();
                // The var takes a reference to the new object at once, so an early return below
                // frees it with the var, and `built` stays valid as long as `out` isn't
                // reassigned.
                out = juce::var (built);
                for (const auto [key, value] : object)
                {
                    // A name that begins with an escaped zero is as empty as one without letters.
                    const auto name = textOf (key);
                    if (name.isEmpty())
                        return "A member without a name";
                    juce::var member;
                    if (auto error = build (value, depth + 1, member); error.isNotEmpty())
                        return error;
                    // A name that comes twice keeps its last value, since setting a property
                    // replaces the earlier one. Both still count towards maximumMembers above.
                    built->setProperty (juce::Identifier (name), std::move (member));
                }
                return {};
            }
            case Type::ARRAY:
            {
                if (depth >= maximumDepth)
                    return "Nested too deeply";
                // Held here: the result value_unsafe() gives is a temporary's.
                const auto array = element.get_array().value_unsafe();
                out = juce::var (juce::Array<juce::var>());
                // Points at the array inside `out`, so items are added in place; assigning to
                // `out` during the loop would leave it dangling.
                auto* items = out.getArray();
                items->ensureStorageAllocated ((int) array.size());
                for (const auto value : array)
                {
                    juce::var item;
                    if (auto error = build (value, depth + 1, item); error.isNotEmpty())
                        return error;
                    items->add (std::move (item));
                }
                return {};
            }
            case Type::STRING: out = textOf (element.get_string().value_unsafe()); return {};
            case Type::INT64:
            {
                // Small integers as the framework's parser makes them, larger ones in 64 bits.
                const auto value = element.get_int64().value_unsafe();
                // 2147483647 still becomes an int, while 2147483648 becomes an int64.
                const auto fitsInt = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
                out = fitsInt ? juce::var ((int) value) : juce::var ((juce::int64) value);
                return {};
            }
            // simdjson gives this type just to integers above the signed range, from
            // 9223372036854775808 on.
            case Type::UINT64: return "An integer beyond 64 bits";
            case Type::DOUBLE: out = element.get_double().value_unsafe(); return {};
            case Type::BOOL: out = element.get_bool().value_unsafe(); return {};
            case Type::NULL_VALUE: out = juce::var(); return {};
        }
        return "An unknown kind of value";
    }

    bool isOnlyWhiteSpace (const char* text, size_t size)
    {
        // A size of 0 skips the loop and counts as white space, which is how empty text reads as
        // nothing.
        for (size_t i = 0; i < size; ++i)
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
                return false;
        return true;
    }
}

juce::Result parse (const char* utf8, size_t size, juce::var& result)
{
    result = juce::var();
    if (utf8 == nullptr || isOnlyWhiteSpace (utf8, size))
        return juce::Result::ok();

    // One parser per thread keeps its buffers from one text to the next.
    thread_local simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied into a buffer with
    // the padding it needs.
    const simdjson::padded_string padded (utf8, size);
    simdjson::dom::element root;
    if (const auto error = parser.parse (padded).get (root); error != simdjson::SUCCESS)
        return juce::Result::fail (simdjson::error_message (error));
    if (! root.is_object() && ! root.is_array())
        return juce::Result::fail ("Not an object or an array");

    // Built apart from `result`, so a failure halfway leaves the caller with void and not with
    // part of a tree.
    juce::var built;
    if (auto error = build (root, 0, built); error.isNotEmpty())
        return juce::Result::fail (error);
    result = std::move (built);
    return juce::Result::ok();
}

juce::Result parse (const juce::String& text, juce::var& result)
{
    const auto* bytes = text.toRawUTF8();
    return parse (bytes, std::strlen (bytes), result);
}

juce::var parse (const juce::String& text)
{
    juce::var result;
    return parse (text, result).wasOk() ? result : juce::var();
}
}
