/*
 * Picks the shop and AI base addresses by precedence and strips their trailing slashes, so a path
 * starting with "/" can be appended without doubling it.
 */
#include "shop/ShopAddresses.h"

namespace Shop
{
namespace
{
    juce::String firstNotEmpty (const juce::String& first, const juce::String& second, const juce::String& third)
    {
        if (first.isNotEmpty())
            return first;
        return second.isNotEmpty() ? second : third;
    }
}

Addresses Addresses::choose (const juce::String& shopOption, const juce::String& catalogShop, const juce::String& defaultShop,
                             const juce::String& aiOption, const juce::String& catalogAi, const juce::String& defaultAi)
{
    return { withoutTrailingSlashes (firstNotEmpty (shopOption, catalogShop, defaultShop)),
             withoutTrailingSlashes (firstNotEmpty (aiOption, catalogAi, defaultAi)) };
}

juce::String Addresses::withoutTrailingSlashes (const juce::String& address)
{
    auto end = address.length();
    // Steps back over the slashes, then cuts once: "abc//" goes from 5 to 3. An empty address or
    // only slashes ends at 0 and gives an empty text.
    while (end > 0 && address[end - 1] == '/')
        --end;
    return address.substring (0, end);
}
}
