#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"

#include <juce_core/juce_core.h>

/** Compares two dotted version texts part by part: -1 when a is older, 1 when
    newer, 0 when equal. Each part is read as a decimal integer (leading white space and a
    sign allowed, reading stops at the first non-digit); a missing or non-numeric part is
    0. So "1.2" equals "1.2.0", "1.10" is above "1.9", and "" equals "0". */
[[nodiscard]] int compareVersions (const juce::String& a, const juce::String& b);

/** The product is present and either found under an earlier name or older than the
    catalog's `version`. A present product without a readable version counts
    as older whenever the catalog version is above 0. */
[[nodiscard]] bool updateAvailable (const Catalog::Product& product, const InstalledProduct& installed);

/** An update the Hub offers on its own: available, and the user doesn't keep the installed
    version. Counts and updates in bulk use this; a kept product still updates when asked. */
[[nodiscard]] bool offersUpdate (const Catalog::Product& product, const InstalledProduct& installed);
