#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One thing the shop sells, with what paying for it brings. */
struct ShopOffer
{
    juce::String id;  // the storefront's product id
    juce::String name;
    double price = 0.0;     // US dollars
    bool isOwnable = true;  // false for credit packs, which can be bought again and again
    bool isOutYet = true;   // false for products the catalog says are coming soon
    int credits = 0;        // AI credits the purchase adds
    juce::String plan;      // the AI plan it brings ("pro", "proai"); empty: the plan stays
    bool renewsMonthly = false;
};

/** What the shop sells, read from the catalog it serves: every product that costs money,
    every edition of a product that costs money, and the AI credit packs. */
namespace ShopOffers
{
std::vector<ShopOffer> fromCatalog (const juce::var& catalog);

const ShopOffer* find (const std::vector<ShopOffer>& offers, const juce::String& id);

/** The AI plan an edition brings with it, and the credits it starts with. */
constexpr int proCredits = 150;
constexpr int proAiMonthlyCredits = 2500;
}
