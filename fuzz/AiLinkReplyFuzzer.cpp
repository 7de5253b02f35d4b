// The AI service's link reply body through the reading the shop client does: the Studio's
// token and the credits.

#include "shop/Replies.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock body (data, size);

    for (const auto status : { 200, 402 })
    {
        juce::String token;
        Shop::Credits credits;
        credits.plan = "pro";
        const auto error = Shop::Replies::readAiLink (Shop::Replies::received (status, body), token, credits);
        if (error.isEmpty() ? ! credits.known || ! std::isfinite (credits.balance) : credits.plan != "pro" || error != credits.error)
            __builtin_trap();
    }
    return 0;
}
