#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Reading JSON that came from outside the program (catalogs, shop and AI replies, the Hub's
    own files, which anyone with access to them could change) with a parser made and fuzzed
    for untrusted input (simdjson). It checks that the whole text is well-formed UTF-8 and
    standard JSON before anything is built, and reads numbers exactly; the result is the
    framework's var, which the rest of the code reads. */
namespace OutsideJson
{
/** Nesting deeper than this is unreadable: what is built from it recurses once per level. */
inline constexpr int maximumDepth = 64;

/** An object with more members than this is unreadable: the framework adds each member by
    looking through the ones before it. */
inline constexpr int maximumMembers = 10000;

/** The object or array the UTF-8 text holds, in `result`. Text that is empty or only white
    space reads as nothing (void), as with the framework's parser. Text that is not
    standard JSON (single quotes, a trailing comma, anything after the value), not
    well-formed UTF-8 (an unpaired surrogate escape included), a scalar alone, nested
    deeper than maximumDepth, an object with more than maximumMembers members or with a
    member without a name, an integer beyond 64 bits or a number beyond a double's range
    fails, with a reason meant for developers; `result` is void then. */
juce::Result parse (const char* utf8, size_t size, juce::var& result);
juce::Result parse (const juce::String& text, juce::var& result);

/** The same, giving void for a text that does not read. */
[[nodiscard]] juce::var parse (const juce::String& text);
}
