/*
 * Checks which products the bulk buttons pick, by passing product facts to installAll,
 * installAllFree and updateAll and reading the two index lists, missing and updates, of the
 * Selection they return. The first test runs a table with one product at a time, so a single
 * expected place describes a whole selection. The second passes several products at once to check
 * the order of the indices, and then checks when offersInstallAll says yes.
 */
#include "local/BulkSelection.h"

#include <gtest/gtest.h>

using namespace BulkSelection;

namespace
{
/** Where one product lands in a selection. */
enum class In
{
    none,
    missing,
    updates
};

// Reduces a selection to one value, which is enough only while the caller passes a single product.
// The missing list is looked at first, so a product in both lists would read as missing.
In placeOf (const Selection& selection)
{
    if (! selection.missing.empty())
        return In::missing;
    return selection.updates.empty() ? In::none : In::updates;
}

struct SelectionCase
{
    const char* what;
    ProductFacts facts;
    In installAll, installAllFree, updateAll;
};

ProductFacts kept (ProductFacts f)
{
    f.kept = true;
    return f;
}

// The flags are positional: facts (true, true, false, true, true) is installable, free, not owned,
// present and with an update waiting. The defaults describe a plugin that isn't on this computer,
// so the shortest calls are the "not here" cases. The kept flag isn't set here; wrap the call in
// kept() for that.
ProductFacts facts (bool installable, bool free, bool owned, bool present = false, bool update = false, bool plugin = true)
{
    ProductFacts f;
    f.installable = installable;
    f.free = free;
    f.owned = owned;
    f.present = present;
    f.updateAvailable = update;
    f.isPlugin = plugin;
    return f;
}
}

TEST (BulkSelection, EachButtonPicksWhatItPromises)
{
    // One product at a time, so a case's place in each selection is all that matters.
    const SelectionCase cases[] {
        { "free, not here", facts (true, true, false), In::missing, In::missing, In::none },
        { "free, here and current", facts (true, true, false, true), In::none, In::none, In::none },
        { "free, here and old", facts (true, true, false, true, true), In::updates, In::none, In::updates },
        { "paid, not owned", facts (false, false, false), In::none, In::none, In::none },
        { "paid and owned, not here", facts (true, false, true), In::missing, In::none, In::none },
        { "owned and old", facts (true, false, true, true, true), In::updates, In::none, In::updates },
        { "free but for testers only", facts (false, true, false), In::none, In::none, In::none },
        { "soon", facts (false, true, false), In::none, In::none, In::none },
        { "old, no longer installable", facts (false, true, false, true, true), In::none, In::none, In::none },
        { "the Studio, not here", facts (true, false, false, false, false, false), In::none, In::none, In::none },
        { "the Studio, free, not here", facts (true, true, false, false, false, false), In::none, In::none, In::none },
        { "the Studio, old", facts (true, false, false, true, true, false), In::none, In::none, In::updates },
        // Kept at an earlier version: no bulk button updates it.
        { "free, kept at an old version", kept (facts (true, true, false, true, true)), In::none, In::none, In::none },
        { "owned, kept at an old version", kept (facts (true, false, true, true, true)), In::none, In::none, In::none },
        { "the Studio, kept", kept (facts (true, false, false, true, true, false)), In::none, In::none, In::none },
        { "kept and current", kept (facts (true, true, false, true)), In::none, In::none, In::none },
    };

    for (const auto& c : cases)
    {
        const std::vector<ProductFacts> products { c.facts };
        EXPECT_EQ (placeOf (installAll (products)), c.installAll) << c.what;
        // Free products are only installed by this button, not updated: the old free plugin is
        // In::updates for installAll but In::none here.
        EXPECT_EQ (placeOf (installAllFree (products)), c.installAllFree) << c.what;
        // The old Studio separates this button from installAll: it lands in updates here and
        // nowhere there.
        EXPECT_EQ (placeOf (updateAll (products)), c.updateAll) << c.what;
        // Keeps the tab's count in step with the buttons. For a product that isn't kept, the
        // condition is false before offersUpdate is called.
        EXPECT_FALSE (c.facts.kept && offersUpdate (c.facts)) << c.what << ": the Updates tab doesn't count it";
    }
}

TEST (BulkSelection, JobsKeepCatalogOrderAndInstallAllIsOfferedToOwners)
{
    // By index: 0 is owned and old, 1 is free and absent, 2 can't be installed, 3 is owned and
    // absent. So missing is 1 and 3, updates is 0, and 2 is dropped.
    const std::vector<ProductFacts> products { facts (true, false, true, true, true), facts (true, true, false),
                                               facts (false, true, false), facts (true, false, true) };
    const auto everything = installAll (products);
    EXPECT_EQ (everything.missing, (std::vector<int> { 1, 3 }));
    EXPECT_EQ (everything.updates, (std::vector<int> { 0 }));
    // Joining the lists end to end would give 1, 3, 0, so this holds only if all() puts the
    // indices back in catalog order.
    EXPECT_EQ (everything.all(), (std::vector<int> { 0, 1, 3 }));
    EXPECT_TRUE (Selection().isEmpty());

    EXPECT_TRUE (offersInstallAll (products, false)) << "owns a plugin that isn't free";
    const std::vector<ProductFacts> freeOnly { facts (true, true, false), facts (false, false, false) };
    EXPECT_FALSE (offersInstallAll (freeOnly, false));
    EXPECT_TRUE (offersInstallAll (freeOnly, true)) << "a developer catalog installs everything";
    // The same facts as index 3 above, which is an owned, paid plugin, except that the last flag
    // makes it no plugin.
    const std::vector<ProductFacts> ownsTheStudio { facts (true, false, true, false, false, false) };
    EXPECT_FALSE (offersInstallAll (ownsTheStudio, false)) << "only plugins count";
}
