/*
 * Turns facts about products, the chosen tab, the search text and the open product into what the
 * grid and toolbar show, keeping nothing between calls. The tab number ties the functions
 * together: it indexes the label table, picks the test in matchesFilter and picks the counter in
 * toolbarFor, so all three must agree with the Tab enum. Products are named by catalog index;
 * stepProduct and positionText look the open one up in the shown list and fall back to the whole
 * catalog when it isn't there.
 */
#include "views/GridRules.h"

#include <algorithm>

namespace GridRules
{
juce::String tabLabel (int tab)
{
    // In Tab order, because the tab number is the array index; a new tab needs its label at the
    // same place. A number outside the enum gives an empty text.
    static const char* labels[] = { "ALL", "INSTRUMENTS", "SONGWRITING", "EFFECTS", "INSTALLED", "UPDATES" };
    return tab >= 0 && tab < tabCount ? labels[tab] : "";
}

bool matchesFilter (const Catalog::Product& product, const ProductFacts& facts, int tab, const juce::String& searchText)
{
    const auto query = searchText.trim();
    // The search applies on top of whichever tab is chosen; a blank query skips it. The query must
    // occur in one field as a single piece, so "warm synth" doesn't match a text with those words
    // apart.
    if (query.isNotEmpty()
        && ! (product.name.containsIgnoreCase (query) || product.tagline.containsIgnoreCase (query)
              || product.family.containsIgnoreCase (query) || product.description.containsIgnoreCase (query)))
        return false;

    switch (tab)
    {
        case instruments:  return facts.kind == Catalog::Kind::instrument;
        case songwriting:  return facts.kind == Catalog::Kind::songwriting;
        case effects:      return facts.kind == Catalog::Kind::effect;
        case installedTab: return facts.present;
        case updates:      return facts.updateAvailable;
        // The all tab lands here, and so would an unknown number: the search alone decides.
        default:           return true;
    }
}

juce::String emptyMessage (int tab, const juce::String& searchText)
{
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

    // The quotes are UTF-8 bytes, so they go through CharPointer_UTF8 rather than being read as
    // plain ASCII. The middle part changes with the tab: on all the quoted query is followed by ".
    // Try a family", elsewhere by " here. Try All, or a family".
    return juce::String (juce::CharPointer_UTF8 ("Nothing matches \xe2\x80\x9c")) + query
           + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d"))
           + (tab == all ? ". Try" : " here. Try All, or")
           + " a family (Corvale, Penthal) or a kind (synth, reverb, drums).";
}

Toolbar toolbarFor (const std::vector<ProductFacts>& products, bool developerCatalog, bool working)
{
    int counts[tabCount] = {};
    int notPresentInstallable = 0, freeOfThose = 0;
    bool ownsAPaidPlugin = false;

    for (auto& facts : products)
    {
        ++counts[all];
        if (facts.kind == Catalog::Kind::instrument)  ++counts[instruments];
        if (facts.kind == Catalog::Kind::songwriting) ++counts[songwriting];
        if (facts.kind == Catalog::Kind::effect)      ++counts[effects];
        if (facts.present)                            ++counts[installedTab];
        // An update that can't be installed isn't counted, because this number also drives UPDATE
        // ALL and INSTALL ALL. Products that aren't plugins do count here, unlike in the figures
        // below.
        if (facts.updateAvailable && facts.installable) ++counts[updates];

        if (facts.isPlugin)
        {
            if (! facts.present && facts.installable)
            {
                ++notPresentInstallable;
                if (facts.free)
                    ++freeOfThose;
            }
            if (! facts.free && facts.owned)
                ownsAPaidPlugin = true;
        }
    }

    Toolbar toolbar;
    for (int tab = 0; tab < tabCount; ++tab)
        toolbar.tabTexts.add (tabLabel (tab) + "  " + juce::String (counts[tab]));

    const int f = notPresentInstallable, x = freeOfThose, k = counts[updates];

    auto& installAll = toolbar.installAll;
    installAll.visible = (developerCatalog || ownsAPaidPlugin) && f + k > 0;
    installAll.text = "INSTALL ALL";
    installAll.tooltip = "Installs the plugins you have that aren't on this computer (" + juce::String (f)
                         + ", free and bought) and updates the old ones (" + juce::String (k) + "), with one admin prompt";
    // Doesn't depend on `working`, so the button keeps its lit look while a job has it disabled.
    installAll.toggled = f + k > 0;
    installAll.enabled = f + k > 0 && ! working;

    auto& updateAll = toolbar.updateAll;
    updateAll.text = k > 0 ? "UPDATE ALL (" + juce::String (k) + ")" : juce::String ("UP TO DATE");
    updateAll.toggled = k > 0;
    updateAll.enabled = k > 0 && ! working;

    auto& installAllFree = toolbar.installAllFree;
    installAllFree.text = x > 0 ? "INSTALL ALL FREE" : "FREE PLUGINS INSTALLED";
    installAllFree.tooltip = x > 0 ? "Installs the " + juce::String (x) + " free plugins that aren't here yet; no account needed"
                                   : juce::String ("Every free plugin is on this computer");
    installAllFree.toggled = x > 0;
    installAllFree.enabled = x > 0 && ! working;

    toolbar.refreshEnabled = ! working;
    return toolbar;
}

int stepProduct (const std::vector<int>& shownIndices, int productCount, int openIndex, int delta)
{
    std::vector<int> indices = shownIndices;
    // With 2, 5 and 7 shown, one step on from 5 gives 7. From 3, which isn't shown, the steps run
    // through the whole catalog instead and give 4.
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
    const int from = position < count ? position : 0;
    // The second "+ count" keeps the index from going negative, since % keeps the sign in C++.
    // With five products, from 0 by -7: (0 + 5 - 7) % 5 is -2, then (-2 + 5) % 5 is 3.
    return indices[(size_t) (((from + count + delta) % count + count) % count)];
}

juce::String positionText (const std::vector<int>& shownIndices, int productCount, int openIndex)
{
    const auto found = std::find (shownIndices.begin(), shownIndices.end(), openIndex);
    // Uses the same fallback as stepProduct: with 2, 5 and 7 shown out of ten, product 5 reads "2
    // OF 3" and product 3 reads "4 OF 10".
    if (found == shownIndices.end())
        return juce::String (openIndex + 1) + " OF " + juce::String (productCount);
    return juce::String ((int) (found - shownIndices.begin()) + 1) + " OF " + juce::String ((int) shownIndices.size());
}
}
