#pragma once

#include "catalog/CatalogModel.h"
#include "local/BulkSelection.h"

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

using ProductFacts = BulkSelection::ProductFacts;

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

/** The tabs' counts and the bulk buttons; the buttons count what the bulk selections pick. */
Toolbar toolbarFor (const std::vector<ProductFacts>& products, bool developerCatalog, bool working,
                   InstallScope chosen = InstallScope::everyone);

/** The catalog indices that pass `matchesFilter` for the tab and search, in catalog order. */
std::vector<int> filteredIndices (const std::vector<Catalog::Product>& products, const std::vector<ProductFacts>& facts,
                                  int tab, const juce::String& searchText);

/** What the grid shows for a tab and a search. */
struct GridContents
{
    std::vector<int> cards;     // catalog indices of the product cards shown, in catalog order
    bool studioShown = false;   // the Studio card
    juce::String emptyMessage;  // empty unless nothing at all is shown
};

/** The product cards whose products pass the filter (never one of the DAW kind: the
    Studio card shows the Studio), and the Studio card (`studioIndex`, -1 for none) on the
    All, Installed and Updates tabs when the Studio passes the filter. */
GridContents gridContents (const std::vector<Catalog::Product>& products, const std::vector<ProductFacts>& facts,
                           int studioIndex, int tab, const juce::String& searchText);

/** The catalog index `delta` steps away from `openIndex` among `shownIndices`
    (all products when the open one isn't shown), wrapping at both ends. */
int stepProduct (const std::vector<int>& shownIndices, int productCount, int openIndex, int delta);

/** "N OF M" for the open product among the shown ones (among all when it isn't shown). */
juce::String positionText (const std::vector<int>& shownIndices, int productCount, int openIndex);
}
