// purchase.json's bytes, as the purchase flow reads them back at start to take up an open
// purchase.

#include "hub/PurchaseFlow.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr juce::int64 now = 1700000000000;

    // Decoded as File::loadFileAsString decodes the file.
    const auto kept = PurchaseFlow::readKept (juce::String::createStringFromData (data, (int) size), now);
    if (kept.has_value() && ! (kept->checkout.startsWithIgnoreCase ("https://") || kept->checkout.startsWithIgnoreCase ("http://")))
        __builtin_trap();  // the checkout goes to the browser opener
    return 0;
}
