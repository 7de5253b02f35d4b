#pragma once

#include "catalog/CatalogModel.h"

#include <future>

namespace Catalog
{
/** The catalog loaded on a thread of its own, started before the window is made so that
    fetching it, checking its signature and reading it go on while the look finds its fonts
    and the window's parts are built. The Hub's first load takes it; every later load
    fetches afresh. Dropped before it was taken, it waits for the thread to end. */
class Prefetch
{
public:
    /** Starts loading `source` (see load()). */
    explicit Prefetch (const juce::String& source);

    const juce::String& getSource() const noexcept { return source; }

    /** The catalog, once loaded: waits for the thread. Where the system gave no thread, it
        is loaded now, on the caller's. Once only. */
    Contents take();

private:
    const juce::String source;
    std::future<Contents> loading;

    JUCE_DECLARE_NON_COPYABLE (Prefetch)
};
}
