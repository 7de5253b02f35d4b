#pragma once

#include "catalog/CatalogModel.h"
#include "shop/Storefront.h"

#include <juce_core/juce_core.h>

/** The derived facts about one product that every label and button rests on. Computed
    on demand by `statusFor`, never stored across a scan. A plain value. */
struct ProductStatus
{
    bool developerCatalog = false;  // the loaded catalog is a developer catalog: everything installs
    bool free = false;              // the catalog's `free`
    /** Without editions: the storefront lists the id as owned and the product is not free
        (a free product is never "owned"; it shows "FREE"). With editions (the Studio):
        the storefront lists the product's id or any of its edition ids as owned. */
    bool owned = false;
    bool ownedOnAccount = false;  // `owned` and a user is signed in; always false with editions
    bool tester = false;          // the account record says tester
    /** The shop sells to this user now: the storefront is not simulated, or it is open to
        all, or a user is signed in and the account record says tester. */
    bool canBuy = false;
    /** US dollars. Without editions: the storefront's price when it lists the id with a
        price above 0, else the catalog `price`. With editions: 0. */
    double price = 0.0;

    bool operator== (const ProductStatus& other) const noexcept
    {
        return developerCatalog == other.developerCatalog && free == other.free && owned == other.owned
            && ownedOnAccount == other.ownedOnAccount && tester == other.tester && canBuy == other.canBuy
            && price == other.price;
    }
};

/** The pure core of the controller's `statusOf`.

    @param product           the catalog product
    @param developerCatalog  the loaded catalog's `developer` flag
    @param storefront        the controller's last storefront, or nullptr when none has been
                             loaded yet: then nothing is owned, no storefront prices exist
                             and the shop counts as not simulated (so `canBuy` is true)
    @param signedIn          the account record's email is not empty
    @param accountTester     the account record's tester flag, taken as given */
[[nodiscard]] ProductStatus statusFor (const Catalog::Product& product,
                                       bool developerCatalog,
                                       const Shop::Storefront* storefront,
                                       bool signedIn,
                                       bool accountTester);

/** The user may have the product: a developer catalog installs everything;
    "soon" never; "testers" only for a tester or an owner on the account; otherwise when
    it is free, owned on the account, or has editions (its Lite edition is free). */
[[nodiscard]] bool mayInstall (const Catalog::Product& product, const ProductStatus& status);

/** `mayInstall`, and this computer's package (`localPackage()`) has a non-empty url. */
[[nodiscard]] bool isInstallable (const Catalog::Product& product, const ProductStatus& status);

/** The product's `access` is exactly "soon" / "testers" (any other text means open). */
[[nodiscard]] bool isSoon (const Catalog::Product& product);
[[nodiscard]] bool isForTesters (const Catalog::Product& product);
