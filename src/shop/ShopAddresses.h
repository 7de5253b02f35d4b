#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** The two base addresses the shop client talks to, each without a trailing "/". */
struct Addresses
{
    juce::String shop;
    juce::String ai;

    /** Picks each base: the command-line value when not empty, else the catalog's, else
        the built-in default; every trailing "/" is then removed. Pure. */
    static Addresses choose (const juce::String& shopOption, const juce::String& catalogShop, const juce::String& defaultShop,
                             const juce::String& aiOption, const juce::String& catalogAi, const juce::String& defaultAi);

    /** The address with every trailing "/" removed. */
    static juce::String withoutTrailingSlashes (const juce::String& address);

    bool operator== (const Addresses& other) const noexcept { return shop == other.shop && ai == other.ai; }
    bool operator!= (const Addresses& other) const noexcept { return ! operator== (other); }
};
}
