#include "shop/ShopResponse.h"

namespace Shop
{
juce::String Response::errorText (const juce::String& fallback) const
{
    // A missing key gives a void var, whose text is empty; numbers and the like keep their text.
    const auto topLevel = json.getProperty ("message", {}).toString();
    if (topLevel.isNotEmpty())
        return topLevel;

    // Only an "error" object carries a message; a plain string there is not meant for users.
    if (const auto& error = json.getProperty ("error", {}); error.isObject())
    {
        const auto nested = error.getProperty ("message", {}).toString();
        if (nested.isNotEmpty())
            return nested;
    }

    return status == 0 ? juce::String (unreachableText) : fallback;
}
}
