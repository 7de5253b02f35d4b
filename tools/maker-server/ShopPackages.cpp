/*
 * Works out which product and edition a shop download path belongs to, and whether an account's
 * purchases cover it. find compares the path with the "shop:" references of the current and
 * earlier packages, and its result goes into mayDownload along with the catalog. An empty
 * productId stands for no match and is refused there.
 */
#include "ShopPackages.h"

namespace
{
juce::var findProduct (const juce::var& catalog, const juce::String& productId)
{
    if (const auto* products = catalog.getProperty ("products", {}).getArray())
        for (const auto& product : *products)
            if (product.getProperty ("id", {}).toString() == productId)
                return product;
    return {};
}

void addShopPaths (const juce::var& packages, juce::StringArray& paths)
{
    // Each property is one system's package. Systems that share a path add it once.
    if (const auto* systems = packages.getDynamicObject())
        for (const auto& system : systems->getProperties())
            if (const auto url = system.value.getProperty ("url", {}).toString(); url.startsWith ("shop:"))
                paths.addIfNotAlreadyThere (url.fromFirstOccurrenceOf ("shop:", false, false));
}

/** What follows "shop:" in each of the product's package references, its earlier
    versions' included: an owner may go back to one. */
juce::StringArray shopPaths (const juce::var& product)
{
    juce::StringArray paths;
    addShopPaths (product.getProperty ("packages", {}), paths);
    if (const auto* earlier = product.getProperty ("earlier", {}).getArray())
        for (const auto& version : *earlier)
            addShopPaths (version.getProperty ("packages", {}), paths);
    return paths;
}
}

namespace ShopPackages
{
Package find (const juce::var& catalog, const juce::String& path)
{
    const auto* products = catalog.getProperty ("products", {}).getArray();
    // A request has to name a real edition, so a path that still holds the placeholder matches
    // nothing.
    if (products == nullptr || path.contains (editionPlaceholder))
        return {};

    for (const auto& product : *products)
    {
        const auto productId = product.getProperty ("id", {}).toString();
        for (const auto& shopPath : shopPaths (product))
        {
            if (! shopPath.contains (editionPlaceholder))
            {
                if (shopPath == path)
                    return { productId, {} };
                continue;
            }

            // For "/packages/{edition}-1.0.zip" and an edition "plus", the path
            // "/packages/plus-1.0.zip" gives that edition. An empty id is skipped, or
            // "/packages/-1.0.zip" would match.
            if (const auto* editions = product.getProperty ("editions", {}).getArray())
                for (const auto& edition : *editions)
                    if (const auto editionId = edition.getProperty ("id", {}).toString();
                        editionId.isNotEmpty() && shopPath.replace (editionPlaceholder, editionId) == path)
                        return { productId, editionId };
        }
    }
    return {};
}

bool mayDownload (const juce::var& catalog, const Package& package, const ShopAccounts::Profile& account)
{
    if (package.productId.isEmpty())
        return false;
    // Without an edition, the product's own id is what the account must own.
    if (package.edition.isEmpty())
        return account.owned.count (package.productId) > 0;

    const auto* editions = findProduct (catalog, package.productId).getProperty ("editions", {}).getArray();
    if (editions == nullptr)
        return false;

    // The order of editions in the catalog matters: owning a later one covers those before it.
    // With basic, plus and max, an owner of max may download plus, but an owner of basic may not.
    bool isAtOrAfter = false;
    for (const auto& edition : *editions)
    {
        const auto editionId = edition.getProperty ("id", {}).toString();
        if (editionId == package.edition)
        {
            // An edition without a price, or priced at zero, needs no purchase.
            if ((double) edition.getProperty ("price", 0.0) <= 0.0)
                return true;
            isAtOrAfter = true;
        }
        if (isAtOrAfter && account.owned.count (editionId) > 0)
            return true;
    }
    return false;
}
}
