/*
 * Resolves references by joining text for web catalogs and through juce::File for catalogs on
 * disk.
 */
#include "catalog/References.h"

namespace Catalog
{
bool isWebAddress (const juce::String& text)
{
    return text.startsWithIgnoreCase ("https://") || text.startsWithIgnoreCase ("http://");
}

juce::String resolveReference (const juce::String& catalogSource, const juce::String& reference)
{
    if (reference.isEmpty() || isWebAddress (reference) || juce::File::isAbsolutePath (reference)
        || reference.startsWith ("shop:"))
        return reference;

    // The slash is kept: a source ending in "shop/catalog.json" with "pics/a.png" ends in
    // "shop/pics/a.png".
    if (isWebAddress (catalogSource))
        return catalogSource.upToLastOccurrenceOf ("/", true, false) + reference;

    // An absolute catalog path replaces the working directory here.
    const auto catalogFile = juce::File::getCurrentWorkingDirectory().getChildFile (catalogSource);
    return catalogFile.getParentDirectory().getChildFile (reference).getFullPathName();
}
}
