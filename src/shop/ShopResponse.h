#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** Shown whenever the shop or the AI service could not be reached at all. */
inline constexpr const char* unreachableText = "Couldn't reach the VORN AUDIO shop. Check the internet connection";

/** The outcome of one exchange with the shop or the AI service. A plain value. */
struct Response
{
    int status = 0;     // the HTTP status; 0 when no reply arrived
    juce::String text;  // the whole reply body; empty when there was no reply
    juce::var json;     // the body parsed as JSON; void when empty or not JSON

    bool isSuccess() const noexcept { return status >= 200 && status <= 299; }

    /** The one line to show for a failed reply: the server's own message (top-level
        "message", else "message" inside an "error" object), else the unreachable text
        when nothing answered, else `fallback`. */
    [[nodiscard]] juce::String errorText (const juce::String& fallback) const;
};
}
