/*
 * Turns the catalog into a flat list of what can be bought and finds entries in it by id. A
 * product with editions is represented by those editions, another product by itself, and the
 * credit packs follow from a fixed table. Catalog entries without an id or with no price above
 * zero are left out.
 */
#include "ShopOffers.h"

namespace
{
struct CreditPack
{
    int credits;
    double price;
};

constexpr CreditPack creditPacks[] = { { 500, 4.99 }, { 1000, 8.99 }, { 2500, 19.99 } };

juce::String withThousands (int number)
{
    auto digits = juce::String (number);
    // Working from the right keeps the remaining split positions valid: 1234567 becomes 1234,567
    // and then 1,234,567. For 500 the split starts at 0, so it stays as it is.
    for (auto split = digits.length() - 3; split > 0; split -= 3)
        digits = digits.substring (0, split) + "," + digits.substring (split);
    return digits;
}

void addEditionPlan (ShopOffer& offer)
{
    // The plans hang on these exact ids; an edition with another id brings no plan and no credits.
    if (offer.id == "studio-pro")
    {
        offer.plan = "pro";
        offer.credits = ShopOffers::proCredits;
    }
    else if (offer.id == "studio-pro-ai")
    {
        offer.plan = "proai";
        offer.credits = ShopOffers::proAiMonthlyCredits;
        offer.renewsMonthly = true;
    }
}
}

namespace ShopOffers
{
std::vector<ShopOffer> fromCatalog (const juce::var& catalog)
{
    std::vector<ShopOffer> offers;
    const auto* products = catalog.getProperty ("products", {}).getArray();
    // Without a products array there are no offers at all, credit packs included.
    if (products == nullptr)
        return offers;

    for (const auto& product : *products)
    {
        // A product without an access text counts as out.
        const auto isOutYet = product.getProperty ("access", {}).toString() != "soon";
        if (const auto* editions = product.getProperty ("editions", {}).getArray())
        {
            for (const auto& edition : *editions)
            {
                ShopOffer offer { edition.getProperty ("id", {}).toString(), edition.getProperty ("name", {}).toString(),
                                  (double) edition.getProperty ("price", 0.0) };
                offer.isOutYet = isOutYet;
                addEditionPlan (offer);
                if (offer.id.isNotEmpty() && offer.price > 0.0)
                    offers.push_back (offer);
            }
            // Once there is an editions array, even an empty one, the product's own id and price
            // aren't offered.
            continue;
        }

        ShopOffer offer { product.getProperty ("id", {}).toString(), product.getProperty ("name", {}).toString(),
                          (double) product.getProperty ("price", 0.0) };
        offer.isOutYet = isOutYet;
        if (offer.id.isNotEmpty() && offer.price > 0.0 && ! (bool) product.getProperty ("free", false))
            offers.push_back (offer);
    }

    for (const auto& pack : creditPacks)
    {
        // The pack of 1000 gets the id "credits-1000" and the name "1,000 credits".
        ShopOffer offer { "credits-" + juce::String (pack.credits),
                          withThousands (pack.credits) + " credits", pack.price };
        offer.isOwnable = false;
        offer.credits = pack.credits;
        offers.push_back (offer);
    }
    return offers;
}

// The result points into offers, so it holds only while that vector lives and isn't changed. Null
// means the id isn't sold.
const ShopOffer* find (const std::vector<ShopOffer>& offers, const juce::String& id)
{
    for (const auto& offer : offers)
        if (offer.id == id)
            return &offer;
    return nullptr;
}
}
