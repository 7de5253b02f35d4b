#pragma once

#include "catalog/CatalogModel.h"

namespace Catalog
{
/** Loads the catalog from a web address or a file path. A web catalog loads only when
    its ".sig" proves the maker signed it; a file loads with or without one (without,
    it is a developer catalog). Blocks for the fetch; never throws; every failure ends
    as the returned `error` text. */
Contents load (const juce::String& source);

/** One GET that succeeds only on status 200: 15 s to connect, at most 5 redirects, and
    15 s without a byte counts as a failure too. */
bool fetchBytes (const juce::String& address, juce::MemoryBlock& body);
}
