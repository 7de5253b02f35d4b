// A storefront reply's body, as a success and as a failure, through the reading the shop
// client does, and the credit packs the profile page makes of its products.

#include "shop/Replies.h"
#include "views/profile/ProfileRows.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock body (data, size);

    const auto listed = Shop::Replies::readStorefront (Shop::Replies::received (200, body));
    if (! listed.ok || listed.error.isNotEmpty())
        __builtin_trap();
    for (const auto& [id, product] : listed.products)
        if (id.isEmpty() || ! std::isfinite (product.price))
            __builtin_trap();
    (void) ProfileRows::creditPacks (listed);

    const auto failed = Shop::Replies::readStorefront (Shop::Replies::received (503, body));
    if (failed.ok || failed.error.isEmpty() || ! failed.products.empty())
        __builtin_trap();
    return 0;
}
