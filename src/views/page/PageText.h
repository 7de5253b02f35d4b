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

/** The pills at the start of the status row, left to right. */
std::vector<ProductBadge> statusPills (const Catalog::Product& product, const ProductStatus& status);

/** The word shown in place of a picture that cannot be drawn. */
juce::String missingPictureText (bool productHasPictures, bool loadFailed);

/** "N / M" for the shown picture (index from 0) among `count` pictures. */
juce::String picturePosition (int index, int count);
}
