/*
 * Works out which Studio editions the user owns, what each one costs and which upgrades to offer.
 * ownedStudioEditions and studioEditionPrices read the storefront into plain values, and the other
 * functions work from those values without touching the storefront. Pro AI ranks above Pro and Pro
 * above Lite, so owning Pro AI ends the offers.
 */
#include "local/StudioEditions.h"

#include "local/ProductLabels.h"

namespace
{
const juce::String proId { "studio-pro" };
const juce::String proAiId { "studio-pro-ai" };
}

juce::StringArray ownedStudioEditions (const Catalog::Product& studio, const Shop::Storefront* storefront)
{
    juce::StringArray owned;

    if (storefront == nullptr)
        return owned;

    for (const auto& edition : studio.editions)
    {
        const auto* listed = storefront->findProduct (edition.id);

        // An edition id that the catalog repeats still gives one entry.
        if (listed != nullptr && listed->owned)
            owned.addIfNotAlreadyThere (edition.id);
    }

    return owned;
}

EditionPrices studioEditionPrices (const Catalog::Product& studio, const Shop::Storefront* storefront)
{
    EditionPrices prices;

    if (storefront == nullptr)
        return prices;

    // The map holds one price per id, so calling this again for an id the catalog already named
    // overwrites the entry instead of adding a second.
    const auto addIfListed = [&] (const juce::String& editionId) {
        if (const auto* listed = storefront->findProduct (editionId))
            prices[editionId] = listed->price;
    };

    for (const auto& edition : studio.editions)
        addIfListed (edition.id);

    // The offers always name these two, even when the catalog lacks one of them.
    addIfListed (proId);
    addIfListed (proAiId);

    return prices;
}

double studioEditionPrice (const Catalog::Product& studio, const juce::String& editionId, const EditionPrices& prices)
{
    const auto listed = prices.find (editionId);

    // A listed 59.0 wins over a catalog price of 79.0, while a listed 0.0 falls through to the
    // loop and gives 79.0.
    if (listed != prices.end() && listed->second > 0.0)
        return listed->second;

    for (const auto& edition : studio.editions)
        if (edition.id == editionId)
            return edition.price;

    return 0.0;
}

juce::String bestStudioEdition (const juce::StringArray& ownedEditionIds)
{
    // The highest edition is tested first, so a user who owns both Pro and Pro AI gets Pro AI.
    if (ownedEditionIds.contains (proAiId))
        return proAiId;

    if (ownedEditionIds.contains (proId))
        return proId;

    // An empty list ends here too: owning nothing means Lite.
    return "studio-lite";
}

juce::String studioEditionLabel (const juce::StringArray& ownedEditionIds)
{
    const auto best = bestStudioEdition (ownedEditionIds);
    if (best == proAiId)
        return "Elvarin Pro Studio AI";

    if (best == proId)
        return "Elvarin Pro Studio";

    return "Elvarin Studio Lite";
}

std::vector<EditionOffer> studioEditionOffers (const Catalog::Product& studio,
                                               const ProductStatus& status,
                                               const juce::StringArray& ownedEditionIds,
                                               const EditionPrices& prices)
{
    std::vector<EditionOffer> offers;

    if (ownedEditionIds.contains (proAiId) || ! status.canBuy || studio.editions.empty())
        return offers;

    const bool ownsPro = ownedEditionIds.contains (proId);

    if (! ownsPro)
        offers.push_back ({ proId,
                            "Buy Pro " + formatPrice (studioEditionPrice (studio, proId, prices)),
                            "Elvarin Pro Studio: every plugin inside, automation, groups, mastering and stems" });

    // Pro AI is known not to be owned at this point. Owning Pro changes the wording of this offer,
    // not the amount, which comes from the same lookup.
    offers.push_back ({ proAiId,
                        (ownsPro ? "Get Pro AI " : "Buy Pro AI ") + formatPrice (studioEditionPrice (studio, proAiId, prices)),
                        "Elvarin Pro Studio AI: Pro with Wisp, the production assistant, and its credits" });

    return offers;
}
