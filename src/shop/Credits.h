#pragma once

#include <juce_core/juce_core.h>

namespace Shop
{
/** The AI assistant's credits as the AI service last reported them. A plain value. */
struct Credits
{
    bool known = false;      // a link reply arrived; false until then and after sign-out
    double balance = 0.0;    // credits available
    juce::String plan;       // plan code: "proai", "pro", "dev", "plan" or another
    juce::String error;      // the last failed link's text; empty otherwise
    juce::int64 renews = 0;  // next monthly top-up, seconds since 1970; 0 or less for none

    bool operator== (const Credits& other) const noexcept
    {
        return known == other.known && balance == other.balance && plan == other.plan && error == other.error
            && renews == other.renews;
    }
    bool operator!= (const Credits& other) const noexcept { return ! operator== (other); }
};
}
