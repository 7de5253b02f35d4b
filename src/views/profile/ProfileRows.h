#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductStatus.h"
#include "shop/Storefront.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <map>
#include <vector>

/** What the profile page's rows, tiles and credit lines say: pure rules from plain values,
    so the page itself only draws them. */
namespace ProfileRows
{
/** A "THIS COMPUTER" row. */
struct InfoRow
{
    juce::String label;
    juce::String value;
    juce::StringArray choices;  // a row the user sets: its buttons, in order (value stays empty)
    int chosen = -1;            // the highlighted one

    bool operator== (const InfoRow& other) const noexcept
    {
        return label == other.label && value == other.value && choices == other.choices && chosen == other.chosen;
    }
};

/** The "Install for" row's buttons, in the order of InstallScope. */
inline const juce::StringArray installForChoices { "Everyone on this computer", "Just me" };

/** The facts behind the "THIS COMPUTER" rows, gathered by the controller. */
struct ComputerFacts
{
    juce::String computerName;
    juce::String systemName;
    bool installsJustForMe = false;  // the user's choice of whom installs are for
    juce::String pluginFolder;   // full path, for that choice
    juce::String studioFolder;   // full path, for that choice
    juce::String studioEdition;  // the edition's label, e.g. "Elvarin Studio Lite"
    bool developerCatalog = false;
    bool catalogVerified = false;
    juce::String catalogSource;  // the address or path the catalog came from
    juce::String shopUrl;
    bool shopSimulated = false;
    juce::Time lastChecked;
    juce::String hubVersion;  // empty when no application object exists
};

/** The ten rows, label then value (or the choice), in their fixed order. */
std::vector<InfoRow> computerRows (const ComputerFacts& facts);

juce::String catalogValue (bool developerCatalog, bool verified, const juce::String& source);
juce::String shopValue (const juce::String& shopUrl, bool simulated);
/** "3 Dec 2026, 14:05": day without a leading zero, English month, local time. */
juce::String lastCheckedValue (juce::Time when);
juce::String hubVersionValue (const juce::String& version);

/** One product as a row of "MY PLUGINS". */
struct ProductEntry
{
    int catalogIndex = -1;
    juce::String productId;
    juce::String name;
    juce::String statusText;
    juce::Colour statusColour;
    juce::String badgeText;
    juce::Colour badgeColour;
    bool installed = false;
};

/** The line under a product's name: its family and version when it is not here, else
    what is installed and whether a newer version is out. */
juce::String statusLine (const Catalog::Product& product, const InstalledProduct& installed);

/** One entry per catalog product, in catalog order. A product missing from `statuses`
    gets a default status. */
std::vector<ProductEntry> productEntries (const std::vector<Catalog::Product>& products,
                                          const InstalledMap& installed,
                                          const std::map<juce::String, ProductStatus>& statuses);

/** A summary tile above the product rows. */
struct Tile
{
    juce::String title;
    juce::String value;
    juce::String subtitle;
    juce::Colour valueColour;
};

/** INSTALLED, UPDATES, NOT INSTALLED, then FREE (signed out) or OWNED (signed in). */
std::array<Tile, 4> summaryTiles (const std::vector<Catalog::Product>& products,
                                  const InstalledMap& installed,
                                  const std::map<juce::String, ProductStatus>& statuses,
                                  bool signedIn);

/** A credit pack the shop sells. */
struct CreditPack
{
    int credits = 0;
    double price = 0.0;  // US dollars

    bool operator== (const CreditPack& other) const noexcept { return credits == other.credits && price == other.price; }
};

/** The packs among the storefront's products (ids "credits-" and the number), fewest
    credits first (then the cheaper). */
std::vector<CreditPack> creditPacks (const Shop::Storefront& storefront);

/** A credit pack's button text and tooltip: "Buy 2,500 credits · $19.99". */
juce::String packLabel (int credits, double dollars);
juce::String packTooltip (int credits, bool simulatedShop);

/** A whole number with thousands commas: 2500 → "2,500". */
juce::String withThousands (juce::int64 number);

/** The credits card's lines: "2,500 credits" and the plan line under it. */
juce::String balanceText (double balance);
juce::String planLine (const juce::String& plan, double balance, juce::int64 renewsSeconds);
}
