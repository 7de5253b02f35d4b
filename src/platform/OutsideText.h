#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Reading text that came from outside the program (replies, catalogs, files, command
    lines) without handing the framework what it mishandles. A juce::String trusts its bytes
    to be UTF-8: one that holds a malformed sequence makes later string work step past its
    end, and the framework's own UTF-8 check lets some of those through. Its number readers
    overflow on some texts. JSON is read by OutsideJson. */
namespace OutsideText
{
/** True when the bytes are well-formed UTF-8: every sequence complete, its continuation
    bytes in place, no overlong form, no surrogate, nothing above U+10FFFF. */
[[nodiscard]] bool isUtf8 (const void* data, size_t size);

/** UTF-8 bytes as text; each byte that does not begin a well-formed sequence becomes
    `replacement` instead. */
[[nodiscard]] juce::String fromUtf8 (const void* data, size_t size, juce::juce_wchar replacement = 0xfffd);

/** A text file's bytes, read the way File::loadFileAsString means to read them: UTF-16 after
    its byte-order mark, otherwise UTF-8 (after its byte-order mark, if any), and one
    character per byte (Latin-1) when the bytes are not well-formed UTF-8. */
[[nodiscard]] juce::String fromFileBytes (const void* data, size_t size);

/** The text's leading integer exactly as String::getIntValue reads it (white space, a sign,
    digits, wrapping beyond 32 bits), without the framework's overflow on the most negative. */
[[nodiscard]] int intValue (const juce::String& text);

/** The text's leading number as String::getDoubleValue reads it, except that an exponent
    too long for the framework's reader (which overflows on it) reads as one beyond the
    range of any double. */
[[nodiscard]] double doubleValue (const juce::String& text);

/** A JSON scalar as a double, as the framework's var converts it, with texts read by
    doubleValue. */
[[nodiscard]] double number (const juce::var& value);

/** A JSON scalar as a whole number: an integer or true as it is, a double or a numeric text
    cut towards zero; 0 for anything beyond 64 bits or not finite, where the framework's
    conversion would overflow. */
[[nodiscard]] juce::int64 wholeNumber (const juce::var& value);
}
