// A partial answer's Content-Range header, as a package download reads it before it
// continues a file. A range read from it is always whole and in order, and reads back the
// same once written out again.

#include "install/download/ContentRange.h"
#include "platform/OutsideText.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The transport drops a header line that isn't UTF-8 before anything reads it.
    if (! OutsideText::isUtf8 (data, size))
        return 0;

    const auto header = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    const auto range = parseContentRange (header);
    if (! range.isValid())
        return 0;

    if (range.first < 0 || range.last < range.first || (range.total >= 0 && range.last >= range.total))
        __builtin_trap();

    const auto written = "bytes " + juce::String (range.first) + "-" + juce::String (range.last) + "/"
                       + (range.total < 0 ? juce::String ("*") : juce::String (range.total));
    const auto again = parseContentRange (written);
    if (again.first != range.first || again.last != range.last || again.total != range.total)
        __builtin_trap();
    return 0;
}
