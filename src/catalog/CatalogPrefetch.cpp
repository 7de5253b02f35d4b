/*
 * Runs load() ahead of time through a future, whose validity later tells take() whether a thread
 * was started.
 */
#include "catalog/CatalogPrefetch.h"

#include "catalog/CatalogLoader.h"

#include <system_error>

namespace Catalog
{
Prefetch::Prefetch (const juce::String& sourceToLoad) : source (sourceToLoad)
{
    try
    {
        loading = std::async (std::launch::async, [source = source] { return load (source); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: take() loads it instead.
    }
}

Contents Prefetch::take()
{
    // get() empties the future and rethrows here whatever load() threw on its thread.
    return loading.valid() ? loading.get() : load (source);
}
}
