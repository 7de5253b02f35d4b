#pragma once

#include <juce_core/juce_core.h>

/** A partial answer's Content-Range header, "bytes FIRST-LAST/TOTAL" (TOTAL may be "*"). */
struct ContentRange
{
    juce::int64 first = -1;
    juce::int64 last = -1;
    juce::int64 total = -1;  // -1 when the server didn't say

    bool isValid() const noexcept { return first >= 0 && last >= first && (total < 0 || last < total); }
};

/** Reads the header's text; an invalid range when it isn't one. */
ContentRange parseContentRange (const juce::String& header);
