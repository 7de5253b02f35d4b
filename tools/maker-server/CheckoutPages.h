#pragma once

#include <juce_core/juce_core.h>

/** The test shop's checkout pages: plain HTML forms that work in any browser without
    scripts. Every text that comes from elsewhere is escaped on the way in. */
namespace CheckoutPages
{
/** The page that asks to pay: the product, its price, and Pay and Cancel buttons that post
    the checkout key to "<action base>/pay" and "<action base>/cancel". */
juce::String orderPage (const juce::String& actionBase, const juce::String& checkoutKey, const juce::String& productName,
                        double price);

/** A short page that says how things stand. */
juce::String resultPage (const juce::String& title, const juce::String& text);

/** "$49" for whole dollars, "$24.99" otherwise. */
juce::String formatPrice (double price);

juce::String escape (const juce::String& text);
}
