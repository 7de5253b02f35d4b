#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstallScope.h"

#include <vector>

/** Which products the bulk buttons mean. The toolbar's counts and tooltips, the questions
    asked before a bulk install and the jobs themselves all come from these functions, so
    what a button promises is what it installs. Pure. */
namespace BulkSelection
{
/** What the selections (and the grid's filters) need to know about one product. */
struct ProductFacts
{
    Catalog::Kind kind = Catalog::Kind::instrument;
    bool present = false;          // the last scan found it on this computer
    bool updateAvailable = false;  // present, and older than the catalog or under an old name
    bool kept = false;             // the user went back to the installed version and keeps it
    bool installable = false;      // this user may have it and this computer has a package
    bool free = false;
    bool owned = false;
    bool isPlugin = true;  // no app folder
    InstallScope installedScope = InstallScope::everyone;  // when present: whose places hold the copy hosts load
};

/** A selection in catalog order, split into what is missing and what is out of date. */
struct Selection
{
    std::vector<int> missing;  // catalog indices of products not on this computer
    std::vector<int> updates;  // catalog indices of products with an update

    /** Both lists in catalog order: the job's products. */
    std::vector<int> all() const;
    bool isEmpty() const noexcept { return missing.empty() && updates.empty(); }
};

/** An update the bulk buttons and the Updates tab count: available and not kept. */
inline bool offersUpdate (const ProductFacts& facts) noexcept { return facts.updateAvailable && ! facts.kept; }

/** INSTALL ALL: every installable plugin that is missing or out of date (a kept one isn't). */
Selection installAll (const std::vector<ProductFacts>& products);

/** INSTALL ALL FREE: every installable free plugin that is missing (updates are UPDATE
    ALL's). A free product this user may not have yet, such as one for testers only,
    is not counted. */
Selection installAllFree (const std::vector<ProductFacts>& products);

/** UPDATE ALL: every installable product with an update, the Studio included, except those
    kept at an earlier version. */
Selection updateAll (const std::vector<ProductFacts>& products);

/** Where a job's product lands: a fresh install where the user chose, an update over the
    copy hosts load, in whoever's places that lies. */
InstallScope scopeOfChange (const ProductFacts& facts, InstallScope chosen) noexcept;

/** True when installing the products at `indices` changes places for everyone, so the
    system asks for permission; a job that changes only the user's own places asks nobody. */
bool asksPermission (const std::vector<int>& indices, const std::vector<ProductFacts>& products, InstallScope chosen);

/** Whether INSTALL ALL is offered at all: with a developer catalog, or once the account
    owns a plugin that isn't free. */
bool offersInstallAll (const std::vector<ProductFacts>& products, bool developerCatalog);
}
