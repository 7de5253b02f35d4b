// An order status reply's body through the reading the shop client does.

#include "shop/Replies.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock body (data, size);
    (void) Shop::Replies::readOrderStatus (Shop::Replies::received (200, body));
    if (Shop::Replies::readOrderStatus (Shop::Replies::received (404, body)).isNotEmpty())
        __builtin_trap();
    return 0;
}
