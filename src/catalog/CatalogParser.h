#pragma once

#include "catalog/CatalogModel.h"

namespace Catalog
{
/** Reads catalog.json's bytes into a Contents. `source` and `verified` are what the
    loader found out; they decide whether the catalog counts as a developer catalog.
    Malformed values inside a product fall back to their defaults; products without
    an id, or with neither a bundle nor an app folder, are left out. Text that is not
    JSON, or has no "products" array, gives the error "The catalog couldn't be read". */
Contents parse (const juce::String& source, bool verified, const juce::MemoryBlock& bytes);
}
