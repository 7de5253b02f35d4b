#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** The texts the product page derives from a product (the title and kind line are the
    cards', in CardLayout). Pure functions: they read their inputs and return values. */
namespace PageText
{
using Fact = std::pair<juce::String, juce::String>;

/** The "AT A GLANCE" rows: the product's own facts, its type, version, price (or one row
    per edition) and download size. */
std::vector<Fact> factsFor (const Catalog::Product& product, const ProductStatus& status);

/** The "Price" value of a product without editions. */
juce::String priceFact (const ProductStatus& status, const ProductBadge& badge);

/** What the page's main button shows. Beyond the card's rules, an application that is
    on this computer, current and not being worked on can be opened from the page. */
struct ActionButton
{
    ButtonState state;
    bool canOpen = false;  // a click starts the application instead of installing
};

ActionButton actionButtonFor (const Catalog::Product& product, const InstalledProduct& installed,
                              bool busy, const ProductStatus& status);

/** An earlier version's button in the "EARLIER VERSIONS" section: shown only where the
    product may be installed and this computer has that version's package; "Install 2.0.0",
    or "Installed" (not clickable) for the version on this computer; never while a job works
    on the product. */
struct EarlierButton
{
    bool visible = false;
    bool enabled = false;
    juce::String label;
    juce::String tooltip;

    bool operator== (const EarlierButton& other) const noexcept
    {
        return visible == other.visible && enabled == other.enabled && label == other.label && tooltip == other.tooltip;
    }
};

EarlierButton earlierButtonFor (const Catalog::Product& product, const Catalog::EarlierVersion& earlier,
                                const InstalledProduct& installed, bool busy, const ProductStatus& status);

/** A version's title line: "2.4.0 · 2 Oct 2026" for a date written "2026-10-02"; any other
    date as the catalog gives it; the version alone without one. */
juce::String earlierTitle (const Catalog::EarlierVersion& earlier);

/** The pills at the start of the status row, left to right. */
std::vector<ProductBadge> statusPills (const Catalog::Product& product, const ProductStatus& status);

/** The word shown in place of a picture that cannot be drawn. */
juce::String missingPictureText (bool productHasPictures, bool loadFailed);

/** "N / M" for the shown picture (index from 0) among `count` pictures. */
juce::String picturePosition (int index, int count);

/** The headings of the page's sections: "ABOUT" and the product's name in capitals over
    the description, then the right column's. */
juce::String aboutHeading (const Catalog::Product& product);
inline constexpr const char* featuresHeading = "WHAT'S INSIDE";
inline constexpr const char* factsHeading = "AT A GLANCE";
inline constexpr const char* whatsNewHeading = "WHAT'S NEW";
inline constexpr const char* earlierHeading = "EARLIER VERSIONS";
}
