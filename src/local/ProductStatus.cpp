/*
 * Turns a catalog product, the storefront and the account's state into one plain set of facts,
 * then decides from those facts whether the product may be installed. statusFor does the
 * storefront lookups and treats a null storefront as one that lists nothing; mayInstall and
 * isInstallable work from the finished status and the product alone. For a product with editions,
 * owning any edition counts as owning the product, yet ownedOnAccount stays false.
 */
#include "local/ProductStatus.h"

namespace
{
bool isListedAsOwned (const Shop::Storefront* storefront, const juce::String& id)
{
    if (storefront == nullptr)
        return false;

    const auto* listed = storefront->findProduct (id);
    return listed != nullptr && listed->owned;
}

bool ownsProductOrAnEdition (const Catalog::Product& product, const Shop::Storefront* storefront)
{
    if (isListedAsOwned (storefront, product.id))
        return true;

    for (const auto& edition : product.editions)
        if (isListedAsOwned (storefront, edition.id))
            return true;

    return false;
}
}

ProductStatus statusFor (const Catalog::Product& product,
                         bool developerCatalog,
                         const Shop::Storefront* storefront,
                         bool signedIn,
                         bool accountTester)
{
    const bool hasEditions = ! product.editions.empty();

    ProductStatus status;
    status.developerCatalog = developerCatalog;
    status.free = product.free;
    status.owned = hasEditions ? ownsProductOrAnEdition (product, storefront)
                               : ! product.free && isListedAsOwned (storefront, product.id);
    status.ownedOnAccount = ! hasEditions && status.owned && signedIn;
    status.tester = accountTester;

    const bool simulated = storefront != nullptr && storefront->simulated;
    const bool openToAll = storefront != nullptr && storefront->openToAll;
    status.canBuy = ! simulated || openToAll || (signedIn && accountTester);

    if (hasEditions)
    {
        status.price = 0.0;
    }
    else
    {
        const auto* listed = storefront != nullptr ? storefront->findProduct (product.id) : nullptr;
        // A listed price of 0 counts as no price: listed 0.0 with a catalog price of 49.0 gives
        // 49.0.
        status.price = listed != nullptr && listed->price > 0.0 ? listed->price : product.price;
    }

    return status;
}

bool isSoon (const Catalog::Product& product)
{
    return product.access == "soon";
}

bool isForTesters (const Catalog::Product& product)
{
    return product.access == "testers";
}

bool mayInstall (const Catalog::Product& product, const ProductStatus& status)
{
    // Must come first, because a developer catalog overrides the "soon" and "testers" limits
    // below.
    if (status.developerCatalog)
        return true;

    if (isSoon (product))
        return false;

    // ownedOnAccount is never set by statusFor for a product with editions, so there only the
    // tester flag passes this check.
    if (isForTesters (product) && ! status.tester && ! status.ownedOnAccount)
        return false;

    return status.free || status.ownedOnAccount || ! product.editions.empty();
}

bool isInstallable (const Catalog::Product& product, const ProductStatus& status)
{
    return mayInstall (product, status) && product.localPackage().url.isNotEmpty();
}
