// One full paint of the main window at 1240 x 880 over a 500-product catalog, with every
// picture already loaded and downscaled once (what a scroll or a hover repaint costs).
//
//   build-release/bench/hub_benchmarks --benchmark_filter=HubPaint --benchmark_repetitions=10

#include "hub/HubComponent.h"
#include "support/Commands.h"
#include "support/MakerServerProcess.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File makeLargeCatalog (const juce::File& folder)
{
    const auto generator = juce::File (VORN_BENCH_BUILD_FOLDER).getChildFile ("bin/vorn-demo-content");
    runCommand ({ generator.getFullPathName(), "--products", "500", "--out", folder.getFullPathName(),
                  "--key", MakerServerProcess::devKeyFile().getFullPathName() },
                nullptr, 120000);
    return folder.getChildFile ("catalog.json");
}

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
}

static void HubPaintFullWindow (benchmark::State& state)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("vorn-paint-benchmark", {}, false);
    const auto testFolder = root.getChildFile ("test");
    const auto catalog = makeLargeCatalog (root.getChildFile ("site"));

    {
        HubSettings settings;
        settings.catalogSource = catalog.getFullPathName();
        settings.isTestMode = true;
        settings.places = { testFolder.getChildFile ("VST3"), testFolder.getChildFile ("Apps"), testFolder.getChildFile ("installed.json") };
        settings.tempFolder = testFolder.getChildFile ("temp");
        HubComponent hub (settings);
        hub.setSize (1240, 880);
        juce::Image image (juce::Image::ARGB, 1240, 880, true);

        // Let the pictures arrive and be downscaled once, as they are after the first paint.
        for (int i = 0; i < 3; ++i)
        {
            pumpMessages (1000);
            juce::Graphics g (image);
            hub.paintEntireComponent (g, true);
        }

        state.counters["products"] = (double) hub.getModel().getProductCount();
        for (auto _ : state)
        {
            juce::Graphics g (image);
            hub.paintEntireComponent (g, true);
        }
    }

    root.deleteRecursively();
}
BENCHMARK (HubPaintFullWindow)->Unit (benchmark::kMillisecond);
