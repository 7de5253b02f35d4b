#pragma once

#include "catalog/CatalogModel.h"

#include <juce_core/juce_core.h>

/** The Hub version a catalog offers in place of the running one: its Hub version when the
    catalog's signature was checked, it names a package for this computer with the digest
    the download is checked against, and that version is above the running one; empty
    otherwise (also when either version is unknown). Pure. */
[[nodiscard]] juce::String newerHubVersion (const Catalog::Contents& catalog, const juce::String& runningVersion);

/** What the Hub's own package is downloaded as: a product with the id "hub", the Hub's
    name, its folder and its program, and the catalog's Hub package for this computer. */
[[nodiscard]] Catalog::Product hubAsProduct (const Catalog::Contents& catalog);
