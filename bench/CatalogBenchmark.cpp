// Loading a large signed catalog (500 products, about 1 MB) from a file and from the
// maker server, signature check included, and one loopback HTTP round trip of the
// Hub's transport.
//
//   build-release/bench/hub_benchmarks --benchmark_filter='Catalog|Http' --benchmark_repetitions=10

#include "catalog/CatalogLoader.h"
#include "catalog/CatalogParser.h"
#include "platform/HttpClient.h"
#include "support/MakerServerProcess.h"
#include "support/Commands.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** A 500-product catalog signed with the development key, on disk and behind a maker server. */
class LargeCatalogSite
{
public:
    // getNonexistentChildFile picks an unused name without creating the folder, so two runs at
    // once are unlikely to share one.
    LargeCatalogSite()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("vorn-catalog-benchmark", {}, false))
    {
        const auto hub = root.getChildFile ("hub");
        const auto generator = juce::File (VORN_BENCH_BUILD_FOLDER).getChildFile ("bin/vorn-demo-content");
        // An exit code of 0 counts as success. Anything else leaves `server` null, so code that
        // uses `server` has to look at `ready` first.
        ready = runCommand ({ generator.getFullPathName(), "--products", "500", "--out", hub.getFullPathName(),
                              "--key", MakerServerProcess::devKeyFile().getFullPathName() },
                            nullptr, 120000)
             == 0;
        if (ready)
            server = std::make_unique<MakerServerProcess> (root);
        // `ready` ends up true only if the generator succeeded and the server is also running.
        ready = ready && server->isRunning();
    }

    ~LargeCatalogSite()
    {
        // The server is stopped before its folder is deleted. Left to the member destructors, it
        // would still be running while deleteRecursively worked, because members are destroyed
        // after this body.
        server.reset();
        root.deleteRecursively();
    }

    juce::File catalogFile() const { return root.getChildFile ("hub/catalog.json"); }

    static LargeCatalogSite& get()
    {
        // The first call generates the catalog and starts the server; later calls share them until
        // the program exits. A run whose filter selects none of these benchmarks doesn't pay for
        // either.
        static LargeCatalogSite site;
        return site;
    }

    bool ready = false;
    juce::File root;
    std::unique_ptr<MakerServerProcess> server;
};

// Called ahead of each timing loop, so the first call's costly setup isn't measured. On false the
// caller must return, since SkipWithError doesn't leave the function and `server` may be null.
bool checkReady (benchmark::State& state)
{
    if (LargeCatalogSite::get().ready)
        return true;
    state.SkipWithError ("couldn't make the large catalog or start the maker server");
    return false;
}

void reportCatalog (benchmark::State& state, const Catalog::Contents& contents)
{
    state.counters["products"] = (double) contents.products.size();
    // Counters hold numbers, so the flag is written as 1 or 0.
    state.counters["verified"] = contents.verified ? 1 : 0;
    if (contents.error.isNotEmpty())
        state.SkipWithError (contents.error.toRawUTF8());
}
}

static void CatalogLoadFromFile (benchmark::State& state)
{
    if (! checkReady (state))
        return;
    const auto path = LargeCatalogSite::get().catalogFile().getFullPathName();
    Catalog::Contents contents;
    // Each load is assigned to `contents`, so the last result survives the loop for reportCatalog.
    // Replacing the previous contents is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize (contents = Catalog::load (path));
    reportCatalog (state, contents);
    state.counters["bytes"] = (double) LargeCatalogSite::get().catalogFile().getSize();
}
BENCHMARK (CatalogLoadFromFile)->Unit (benchmark::kMillisecond);

static void CatalogLoadFromServer (benchmark::State& state)
{
    if (! checkReady (state))
        return;
    const auto url = LargeCatalogSite::get().server->catalogUrl();
    Catalog::Contents contents;
    for (auto _ : state)
        benchmark::DoNotOptimize (contents = Catalog::load (url));
    reportCatalog (state, contents);
}
BENCHMARK (CatalogLoadFromServer)->Unit (benchmark::kMillisecond);

static void CatalogParseOnly (benchmark::State& state)
{
    if (! checkReady (state))
        return;
    // The file is read once before the loop, which keeps disk access out of the parse time.
    juce::MemoryBlock bytes;
    LargeCatalogSite::get().catalogFile().loadFileAsData (bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize (Catalog::parse ("/bench/catalog.json", true, bytes));
}
BENCHMARK (CatalogParseOnly)->Unit (benchmark::kMillisecond);

static void HttpLoopbackRoundTrip (benchmark::State& state)
{
    if (! checkReady (state))
        return;
    Http::Request request;
    // Asking for the ".sig" address instead of the catalog itself keeps the large catalog body out
    // of the round trip.
    request.url = LargeCatalogSite::get().server->catalogUrl() + ".sig";
    for (auto _ : state)
    {
        const auto response = Http::send (request);
        if (response.status != 200)
            state.SkipWithError ("the round trip failed");
    }
}
BENCHMARK (HttpLoopbackRoundTrip)->Unit (benchmark::kMicrosecond);
