// catalog.json's bytes through the catalog parser, then the references and versions it
// hands on: the picture and package loaders and the status rules read them next.

#include "catalog/CatalogParser.h"
#include "catalog/References.h"
#include "local/ProductLabels.h"
#include "local/Versions.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
// Feeds each parsed text to the code that would use it next. The results are discarded, so an
// input counts as a failure only when one of these calls crashes or trips a sanitizer.
void resolveAll (const Catalog::Contents& contents)
{
    const auto& source = contents.source;
    (void) Catalog::resolveReference (source, contents.hubLinuxPackage.url);
    (void) Catalog::resolveReference (source, contents.shopUrl);

    for (const auto& product : contents.products)
    {
        (void) Catalog::resolveReference (source, product.localPackage().url);
        (void) Catalog::resolveReference (source, product.card);
        for (const auto& picture : product.pictures)
            (void) Catalog::resolveReference (source, picture.url);

        // The fixed version 1.2.3 gives the status rules something to compare with whatever
        // version text the input supplied.
        const InstalledProduct installed { true, false, "1.2.3" };
        (void) compareVersions (product.version, contents.hubVersion);
        (void) updateAvailable (product, installed);
        (void) installedLine (product, installed);
        (void) formatPrice (product.price);
        for (const auto& edition : product.editions)
            (void) formatPrice (edition.price);
        (void) Catalog::kindName (product.kind);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The address is constant, so the input bytes alone decide the outcome. The parsed temporary
    // lives until this full expression ends, which keeps the reference taken by resolveAll valid
    // throughout.
    resolveAll (Catalog::parse ("https://www.vornaudio.example/hub/catalog.json", true, juce::MemoryBlock (data, size)));
    return 0;
}
