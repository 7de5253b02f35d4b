/*
 * Builds catalog products in memory for tests and prints the records that tests compare. plugin()
 * and app() fill in a Product from a few arguments, and studio() starts from app() and adds the
 * editions. The functions are inline, so several test files can include this header and still
 * link.
 */
#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"

#include <ostream>

// Small catalog products for the tests of src/local: only the fields the rules read.
namespace LocalTestProducts
{
// The kind is always instrument. Earlier bundle names aren't set here; a test that needs them
// fills in replaces on the returned product.
inline Catalog::Product plugin (const juce::String& id, const juce::String& bundle, const juce::String& version = "1.0.0")
{
    Catalog::Product product;
    product.id = id;
    product.name = "Plugin " + id;
    product.bundle = bundle;
    product.version = version;
    product.kind = Catalog::Kind::instrument;
    return product;
}

// The Windows program name is derived from the Linux one: "elvarin-studio" gives
// "elvarin-studio.exe". No bundle is set, and the version is fixed at 1.0.0.
inline Catalog::Product app (const juce::String& id, const juce::String& folder, const juce::String& linuxExe)
{
    Catalog::Product product;
    product.id = id;
    product.name = "App " + id;
    product.kind = Catalog::Kind::daw;
    product.appFolder = folder;
    product.appExe = linuxExe + ".exe";
    product.linuxExe = linuxExe;
    product.version = "1.0.0";
    return product;
}

/** The Studio: kind daw with the three editions of the demo catalog. */
inline Catalog::Product studio()
{
    auto product = app ("studio", "Elvarin Studio", "elvarin-studio");
    product.name = "Elvarin Studio";
    product.editions = { { "studio-lite", "Elvarin Studio Lite", 0.0, {} },
                         { "studio-pro", "Elvarin Pro Studio", 99.0, {} },
                         { "studio-pro-ai", "Elvarin Pro Studio AI", 149.0, "early 2027" } };
    return product;
}
}

// Readable failure messages for the value records (found by GoogleTest through ADL).
inline void PrintTo (const InstalledProduct& product, std::ostream* out)
{
    *out << "{present " << product.present << ", underOldName " << product.underOldName
         << ", version \"" << product.version << "\"}";
}

// When a record gains a field that its comparison reads, add it to its printer as well; otherwise
// two unequal values can look the same in a failure message.
inline void PrintTo (const ProductStatus& status, std::ostream* out)
{
    *out << "{developerCatalog " << status.developerCatalog << ", free " << status.free << ", owned " << status.owned
         << ", ownedOnAccount " << status.ownedOnAccount << ", tester " << status.tester << ", canBuy " << status.canBuy
         << ", price " << status.price << "}";
}

inline void PrintTo (const ProductBadge& badge, std::ostream* out)
{
    *out << "{\"" << badge.text << "\", 0x" << juce::String::toHexString ((juce::int64) badge.colour)
         << (badge.isSoon ? ", soon" : "") << "}";
}

// The kind is printed as its number, so a failure message has to be read against the values of the
// enum.
inline void PrintTo (const ButtonState& button, std::ostream* out)
{
    *out << "{\"" << button.label << "\", colour 0x" << juce::String::toHexString ((juce::int64) button.colour)
         << ", enabled " << button.enabled << ", kind " << (int) button.kind
         << ", tooltip \"" << button.tooltip << "\"}";
}

inline void PrintTo (const EditionOffer& offer, std::ostream* out)
{
    *out << "{" << offer.id << ", \"" << offer.label << "\", \"" << offer.description << "\"}";
}
