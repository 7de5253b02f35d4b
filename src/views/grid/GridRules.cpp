/*
 * Decides what the product grid and its toolbar show, from the catalog, a list of facts about each
 * product, the tab and the search text. A product has to pass both search and tab; the indices
 * that pass become cards, the Studio card or, when neither is left, a message. Those catalog
 * indices are also what stepping and the "N OF M" text work on, and both fall back to the whole
 * catalog when the open product isn't among them. The toolbar ignores the search and counts over
 * all products.
 */
#include "views/grid/GridRules.h"

#include <algorithm>

namespace GridRules
{
juce::String tabLabel (int tab)
{
    // Indexed by Tab value, so the order and number of entries must follow the enum. A value
    // outside it gives an empty text.
    static const char* labels[] = { "ALL", "INSTRUMENTS", "SONGWRITING", "EFFECTS", "INSTALLED", "UPDATES" };
    return tab >= 0 && tab < tabCount ? labels[tab] : "";
}

bool matchesFilter (const Catalog::Product& product, const ProductFacts& facts, int tab, const juce::String& searchText)
{
    // A search of nothing but spaces trims to empty and filters nothing out.
    const auto query = searchText.trim();
    if (query.isNotEmpty()
        && ! (product.name.containsIgnoreCase (query) || product.tagline.containsIgnoreCase (query)
              || product.family.containsIgnoreCase (query) || product.description.containsIgnoreCase (query)))
        return false;

    switch (tab)
    {
        case instruments: return facts.kind == Catalog::Kind::instrument;
        case songwriting: return facts.kind == Catalog::Kind::songwriting;
        case effects: return facts.kind == Catalog::Kind::effect;
        case installedTab: return facts.present;
        case updates: return BulkSelection::offersUpdate (facts);
        // Covers the All tab and any value that isn't a tab.
        default: return true;
    }
}

juce::String emptyMessage (int tab, const juce::String& searchText)
{
    // Trimmed as in matchesFilter, so a search of spaces gets the tab's own message and not a
    // quotation of nothing.
    const auto query = searchText.trim();
    if (query.isEmpty())
    {
        if (tab == installedTab)
            return "Nothing from VORN AUDIO is on this computer yet. Install all free puts in the free plugins, "
                   "and anything you buy installs itself.";
        if (tab == updates)
            return "Everything here is up to date.";
        return "Nothing to show here.";
    }

    // The two byte sequences are curly quotation marks. On the All tab "abc" gives "Nothing
    // matches “abc”. Try a family..."; on other tabs it continues "here. Try All, or a family...".
    return juce::String (juce::CharPointer_UTF8 ("Nothing matches \xe2\x80\x9c")) + query
         + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d"))
         + (tab == all ? ". Try" : " here. Try All, or")
         + " a family (Corvale, Penthal) or a kind (synth, reverb, drums).";
}

Toolbar toolbarFor (const std::vector<ProductFacts>& products, bool developerCatalog, bool working, InstallScope chosen)
{
    int counts[tabCount] = {};
    for (auto& facts : products)
    {
        // A product counts under All, under at most one kind and, if present, under Installed. A
        // DAW has no kind tab, so the three kind counts needn't add up to All.
        ++counts[all];
        if (facts.kind == Catalog::Kind::instrument) ++counts[instruments];
        if (facts.kind == Catalog::Kind::songwriting) ++counts[songwriting];
        if (facts.kind == Catalog::Kind::effect) ++counts[effects];
        if (facts.present) ++counts[installedTab];
    }

    const auto everything = BulkSelection::installAll (products);
    const auto free = BulkSelection::installAllFree (products);
    const auto outdated = BulkSelection::updateAll (products);
    // Taken from the bulk selection, not the loop above, so the Updates tab and the "UPDATE ALL
    // (3)" button show the same number.
    counts[updates] = (int) outdated.updates.size();

    Toolbar toolbar;
    for (int tab = 0; tab < tabCount; ++tab)
        toolbar.tabTexts.add (tabLabel (tab) + "  " + juce::String (counts[tab]));

    const int missing = (int) everything.missing.size(), outOfDate = (int) everything.updates.size();
    auto& installAll = toolbar.installAll;
    installAll.visible = BulkSelection::offersInstallAll (products, developerCatalog) && ! everything.isEmpty();
    installAll.text = "INSTALL ALL";
    installAll.tooltip = "Installs the plugins you have that aren't on this computer (" + juce::String (missing)
                       + ", free and bought) and updates the old ones (" + juce::String (outOfDate) + ")"
                       + (BulkSelection::asksPermission (everything.all(), products, chosen) ? ", with one admin prompt" : "");
    // Unlike `enabled`, `toggled` ignores `working`: during a job the bulk buttons keep their look
    // but can't be pressed.
    installAll.toggled = ! everything.isEmpty();
    installAll.enabled = ! everything.isEmpty() && ! working;

    const int k = counts[updates];
    auto& updateAll = toolbar.updateAll;
    updateAll.text = k > 0 ? "UPDATE ALL (" + juce::String (k) + ")" : juce::String ("UP TO DATE");
    updateAll.toggled = k > 0;
    updateAll.enabled = k > 0 && ! working;

    // Only missing free products count here; an outdated one doesn't bring this button back.
    const int x = (int) free.missing.size();
    auto& installAllFree = toolbar.installAllFree;
    installAllFree.text = x > 0 ? "INSTALL ALL FREE" : "FREE PLUGINS INSTALLED";
    installAllFree.tooltip = x > 0 ? "Installs the " + juce::String (x) + " free plugins that aren't here yet; no account needed"
                                   : juce::String ("Every free plugin is on this computer");
    installAllFree.toggled = x > 0;
    installAllFree.enabled = x > 0 && ! working;

    toolbar.refreshEnabled = ! working;
    return toolbar;
}

std::vector<int> filteredIndices (const std::vector<Catalog::Product>& products, const std::vector<ProductFacts>& facts,
                                  int tab, const juce::String& searchText)
{
    std::vector<int> indices;
    // The two lists are matched by position, and the shorter one ends the loop, so a product
    // without facts is left out.
    for (size_t i = 0; i < products.size() && i < facts.size(); ++i)
        if (matchesFilter (products[i], facts[i], tab, searchText))
            indices.push_back ((int) i);
    return indices;
}

GridContents gridContents (const std::vector<Catalog::Product>& products, const std::vector<ProductFacts>& facts,
                           int studioIndex, int tab, const juce::String& searchText)
{
    GridContents contents;
    for (auto index : filteredIndices (products, facts, tab, searchText))
    {
        // The index is tested before the kind, so the Studio doesn't become a product card
        // whatever its kind. A studioIndex of -1 equals no index, and other products of the DAW
        // kind are dropped.
        if (index == studioIndex)
            contents.studioShown = tab == all || tab == installedTab || tab == updates;
        else if (products[(size_t) index].kind != Catalog::Kind::daw)
            contents.cards.push_back (index);
    }

    if (contents.cards.empty() && ! contents.studioShown)
        contents.emptyMessage = emptyMessage (tab, searchText);
    return contents;
}

int stepProduct (const std::vector<int>& shownIndices, int productCount, int openIndex, int delta)
{
    // Copied because the list is swapped for the whole catalog when the open product isn't in it.
    std::vector<int> indices = shownIndices;
    if (std::find (indices.begin(), indices.end(), openIndex) == indices.end())
    {
        indices.clear();
        for (int i = 0; i < productCount; ++i)
            indices.push_back (i);
    }
    const int count = (int) indices.size();
    if (count == 0)
        return openIndex;

    const int position = (int) (std::find (indices.begin(), indices.end(), openIndex) - indices.begin());
    // An open index outside the catalog too is treated as the first position.
    const int from = position < count ? position : 0;
    // The second `+ count` and `%` are needed because C++ remainders can be negative. With 5
    // products, from 0 with delta -7: (0 + 5 - 7) % 5 = -2, then (-2 + 5) % 5 = 3.
    return indices[(size_t) (((from + count + delta) % count + count) % count)];
}

juce::String positionText (const std::vector<int>& shownIndices, int productCount, int openIndex)
{
    const auto found = std::find (shownIndices.begin(), shownIndices.end(), openIndex);
    // Positions are shown from 1: with 2, 4 and 9 shown, open product 4 reads "2 OF 3". If it
    // isn't shown, in a catalog of 12, it reads "5 OF 12".
    if (found == shownIndices.end())
        return juce::String (openIndex + 1) + " OF " + juce::String (productCount);
    return juce::String ((int) (found - shownIndices.begin()) + 1) + " OF " + juce::String ((int) shownIndices.size());
}
}
