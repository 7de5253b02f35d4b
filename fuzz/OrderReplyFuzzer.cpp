// A new order's reply body through the reading the shop client does: only a web page may
// come out as the checkout, since it goes to the browser opener.

#include "shop/Replies.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock body (data, size);

    for (const auto status : { 201, 400 })
    {
        juce::String checkout ("untouched");
        const auto error = Shop::Replies::readOrder (Shop::Replies::received (status, body), checkout);
        if (error.isEmpty())
        {
            const bool isWebPage = checkout.startsWithIgnoreCase ("https://") || checkout.startsWithIgnoreCase ("http://");
            if (! isWebPage || checkout.containsAnyOf ("\r\n"))
                __builtin_trap();
        }
        else if (checkout.isNotEmpty() && checkout != "untouched")
        {
            __builtin_trap();  // a refused checkout is never handed on
        }
    }
    return 0;
}
