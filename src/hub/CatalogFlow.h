#pragma once

#include "catalog/CatalogPrefetch.h"
#include "hub/HubModel.h"
#include "hub/HubSettings.h"

/** Loading the catalog and scanning what is installed: replaces the model's catalog with a
    freshly loaded one, chooses the shop addresses it names, and reports the result in the
    status line. Message thread only; a load blocks it for the fetch. */
class CatalogFlow final
{
public:
    CatalogFlow (HubModel& modelToFill, const HubSettings& settings);

    /** Leaves a product page, loads the catalog again (refusing a signed one older than one
        already taken from its address), scans and reports the load's error or
        loadedStatus(). Refused without a word while a job runs: the job works from the
        catalog's products. */
    void load();

    /** The next load takes this catalog, loaded ahead from the same source, instead of
        fetching one. */
    void loadNextFrom (std::unique_ptr<Catalog::Prefetch> prefetch);

    /** Looks at the disk again for every catalog product. */
    void rescan();

    /** "N VORN AUDIO products", then ". " and the load's warning (an expired catalog) when
        there is one. Pure. */
    static juce::String loadedStatus (int productCount, const juce::String& warning);

private:
    HubModel& model;
    const juce::String source;
    const juce::String shopOverride, aiOverride, defaultShop, defaultAi;
    const InstallFolders places, userPlaces;  // for everyone, and just for this user
    const juce::File dataFolder;               // where the newest catalog times accepted are kept
    std::unique_ptr<Catalog::Prefetch> loadedAhead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatalogFlow)
};
