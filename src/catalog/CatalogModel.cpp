/*
 * Derives values from a loaded catalog: a product set back to an earlier version, the lookup of
 * that version, and a kind's display name.
 */
#include "catalog/CatalogModel.h"

namespace Catalog
{
Product atEarlierVersion (const Product& product, const EarlierVersion& earlier)
{
    auto copy = product;
    copy.version = earlier.version;
    copy.whatsNew = earlier.whatsNew;
    copy.windowsPackage = earlier.windowsPackage;
    copy.macPackage = earlier.macPackage;
    copy.linuxPackage = earlier.linuxPackage;
    // The copy stands for one version only, so findEarlier finds nothing in it.
    copy.earlier.clear();
    return copy;
}

const EarlierVersion* findEarlier (const Product& product, const juce::String& version)
{
    // Versions match as exact text: "1.0" doesn't find "1.0.0". The result points into the
    // product's own list, so it lasts only while that list is unchanged.
    for (const auto& earlier : product.earlier)
        if (earlier.version == version)
            return &earlier;
    return nullptr;
}

juce::String kindName (Kind kind)
{
    switch (kind)
    {
        case Kind::songwriting: return "Songwriting";
        case Kind::effect: return "Effect";
        case Kind::daw: return "DAW";
        case Kind::instrument: break;
    }
    return "Instrument";
}
}
