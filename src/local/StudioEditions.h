#pragma once

#include "catalog/CatalogModel.h"
#include "local/ProductStatus.h"
#include "shop/Storefront.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** A purchasable Studio edition shown on the Studio card and the product page. */
struct EditionOffer
{
    juce::String id;           // the edition id: "studio-pro" or "studio-pro-ai"
    juce::String label;        // button text
    juce::String description;  // one line

    bool operator== (const EditionOffer& other) const noexcept
    {
        return id == other.id && label == other.label && description == other.description;
    }
};

/** Storefront prices of Studio editions: edition id to US dollars. */
using EditionPrices = std::map<juce::String, double>;

/** The ids of the Studio product's editions that the storefront lists as owned, in the
    product's edition order. No storefront (nullptr): none. */
[[nodiscard]] juce::StringArray ownedStudioEditions (const Catalog::Product& studio, const Shop::Storefront* storefront);

/** For each of the Studio product's edition ids, and "studio-pro" and "studio-pro-ai",
    that the storefront lists: its storefront price (even 0; `studioEditionPrice` then
    falls back to the catalog). No storefront: empty.
    Recomputed with `ownedStudioEditions` by every scan. */
[[nodiscard]] EditionPrices studioEditionPrices (const Catalog::Product& studio, const Shop::Storefront* storefront);

/** The price of an edition: its storefront price when above 0, else the catalog edition's
    `price` (0 when the catalog has no edition with that id). */
[[nodiscard]] double studioEditionPrice (const Catalog::Product& studio, const juce::String& editionId, const EditionPrices& prices);

/** The best owned edition's id, which a shop package address takes for "{edition}":
    "studio-pro-ai", "studio-pro", else "studio-lite". */
[[nodiscard]] juce::String bestStudioEdition (const juce::StringArray& ownedEditionIds);

/** "Elvarin Pro Studio AI", "Elvarin Pro Studio" or "Elvarin Studio Lite": the best owned edition. */
[[nodiscard]] juce::String studioEditionLabel (const juce::StringArray& ownedEditionIds);

/** What the user can still buy: nothing when Pro AI is owned, the shop does not sell to
    this user (`canBuy` false) or the product has no editions; otherwise "Buy Pro ..." unless
    Pro is owned, then always the Pro AI offer ("Get Pro AI ..." for a Pro owner). */
[[nodiscard]] std::vector<EditionOffer> studioEditionOffers (const Catalog::Product& studio,
                                                             const ProductStatus& status,
                                                             const juce::StringArray& ownedEditionIds,
                                                             const EditionPrices& prices);
