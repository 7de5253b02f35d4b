/*
 * Turns facts about each product into lists of catalog indices for bulk actions, keeping no state
 * between calls. The three selections share one pass that drops what isn't installable, splits the
 * rest into missing and updates, and lets a small rule accept or refuse each product. The
 * permission question works on plain indices, such as the merged list of a selection.
 */
#include "local/BulkSelection.h"

#include <algorithm>

namespace BulkSelection
{
std::vector<int> Selection::all() const
{
    std::vector<int> indices;
    indices.reserve (missing.size() + updates.size());
    // Merging needs both lists in ascending order, which select gives by walking the products from
    // first to last: missing 0, 4 and updates 2 give 0, 2, 4.
    std::merge (missing.begin(), missing.end(), updates.begin(), updates.end(), std::back_inserter (indices));
    return indices;
}

namespace
{
    template <typename Rule>
    Selection select (const std::vector<ProductFacts>& products, Rule&& rule)
    {
        Selection selection;
        for (size_t i = 0; i < products.size(); ++i)
        {
            const auto& facts = products[i];
            if (! facts.installable)
                continue;
            // The flag passed to the rule tells it whether the product is offered as an update.
            if (! facts.present && rule (facts, false))
                selection.missing.push_back ((int) i);
            else if (offersUpdate (facts) && rule (facts, true))
                selection.updates.push_back ((int) i);
        }
        return selection;
    }
}

Selection installAll (const std::vector<ProductFacts>& products)
{
    return select (products, [] (const ProductFacts& facts, bool) { return facts.isPlugin; });
}

Selection installAllFree (const std::vector<ProductFacts>& products)
{
    return select (products, [] (const ProductFacts& facts, bool isUpdate) { return facts.isPlugin && facts.free && ! isUpdate; });
}

Selection updateAll (const std::vector<ProductFacts>& products)
{
    return select (products, [] (const ProductFacts&, bool isUpdate) { return isUpdate; });
}

InstallScope scopeOfChange (const ProductFacts& facts, InstallScope chosen) noexcept
{
    return facts.present ? facts.installedScope : chosen;
}

bool asksPermission (const std::vector<int>& indices, const std::vector<ProductFacts>& products, InstallScope chosen)
{
    return std::any_of (indices.begin(), indices.end(), [&] (int index) {
        // An index outside the products is skipped, and an empty list gives false.
        return index >= 0 && (size_t) index < products.size() && scopeOfChange (products[(size_t) index], chosen) == InstallScope::everyone;
    });
}

bool offersInstallAll (const std::vector<ProductFacts>& products, bool developerCatalog)
{
    return developerCatalog
        || std::any_of (products.begin(), products.end(),
                        [] (const ProductFacts& facts) { return facts.isPlugin && ! facts.free && facts.owned; });
}
}
