#pragma once

#include "catalog/CatalogModel.h"

#include <vector>

/** The rules behind the grid and the toolbar: which products a tab and a search show,
    what the tabs and bulk buttons say, where stepping through products goes. Pure. */
namespace GridRules
{
    enum Tab
    {
        all = 0,
        instruments,
        songwriting,
        effects,
        installedTab,
        updates,
        tabCount
    };

    /** "ALL", "INSTRUMENTS", "SONGWRITING", "EFFECTS", "INSTALLED", "UPDATES". */
    juce::String tabLabel (int tab);

    /** What the rules need to know about one product, derived by the controller. */
    struct ProductFacts
    {
        Catalog::Kind kind = Catalog::Kind::instrument;
        bool present = false;
        bool updateAvailable = false;
        bool installable = false;
        bool free = false;
        bool owned = false;
        bool isPlugin = true;  // no app folder
    };

    /** The search text (trimmed, any letter case) occurs in the name, tagline, family or
        description, and the tab admits the product. */
    bool matchesFilter (const Catalog::Product& product, const ProductFacts& facts, int tab, const juce::String& searchText);

    /** The text the grid shows when nothing is shown; `searchText` untrimmed. */
    juce::String emptyMessage (int tab, const juce::String& searchText);

    struct BulkButton
    {
        bool visible = true;
        juce::String text, tooltip;
        bool toggled = false;
        bool enabled = false;
    };

    struct Toolbar
    {
        juce::StringArray tabTexts;  // label, two spaces, count
        BulkButton installAll, updateAll, installAllFree;
        bool refreshEnabled = true;
    };

    Toolbar toolbarFor (const std::vector<ProductFacts>& products, bool developerCatalog, bool working);

    /** The catalog index `delta` steps away from `openIndex` among `shownIndices`
        (all products when the open one isn't shown), wrapping at both ends. */
    int stepProduct (const std::vector<int>& shownIndices, int productCount, int openIndex, int delta);

    /** "N OF M" for the open product among the shown ones (among all when it isn't shown). */
    juce::String positionText (const std::vector<int>& shownIndices, int productCount, int openIndex);
}
