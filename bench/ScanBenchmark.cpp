// The installed-products scan over 500 installed plugins in a temporary folder:
// 500 bundle folders, each with Contents/Resources/moduleinfo.json, and an installed.json
// listing all of them. Reports the time of one whole scan.
//
//   build/bench/hub_benchmarks --benchmark_filter=Scan --benchmark_repetitions=10

#include "local/InstalledScan.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <memory>

namespace
{
// The generated folders, the check on the scan's result and the item rate all use this count, so
// it can be changed in one place. It must stay above zero, because runScan looks at the first
// result.
constexpr int productCount = 500;

/** The generated folders and the matching catalog, made once and removed at exit. */
class ScanFixture
{
public:
    /** `withModuleInfoVersion` false: every module info lacks "Version", so each
        version comes from installed.json (the path that reads the list). */
    explicit ScanFixture (bool withModuleInfoVersion)
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("vorn-scan-benchmark", {}, false))
    {
        folders.vst3Folder = root.getChildFile ("VST3");
        folders.appsFolder = root.getChildFile ("Apps");
        folders.installedListFile = root.getChildFile ("installed.json");
        folders.vst3Folder.createDirectory();
        folders.appsFolder.createDirectory();

        // DynamicObject is reference counted: the juce::var made from `list` when the file is
        // written takes ownership, so there is no delete. The same holds for each `entry` below.
        auto* list = new juce::DynamicObject();

        for (int i = 0; i < productCount; ++i)
        {
            // Three digits keep the ids the same length up to 999: 7 gives "plugin-007" and 123
            // gives "plugin-123".
            const auto id = "plugin-" + juce::String (i).paddedLeft ('0', 3);
            const auto bundleName = "VORN Plugin " + juce::String (i) + ".vst3";
            // The versions differ from product to product: 7 gives "1.7.7" and 123 gives
            // "1.3.123".
            const auto version = "1." + juce::String (i % 10) + "." + juce::String (i);

            Catalog::Product product;
            product.id = id;
            product.name = "VORN Plugin " + juce::String (i);
            product.bundle = bundleName;
            // No folder with this old name is created, so the product exists on disk under its
            // current bundle name alone.
            product.replaces = { "Old Plugin " + juce::String (i) + ".vst3" };
            // The catalog version is higher than every generated one, which all start with "1.",
            // so a version taken from the catalog by mistake could be told from an installed one.
            product.version = "2.0.0";
            products.push_back (product);

            const auto resources = folders.vst3Folder.getChildFile (bundleName).getChildFile ("Contents").getChildFile ("Resources");
            resources.createDirectory();
            folders.vst3Folder.getChildFile (bundleName).getChildFile ("Contents").getChildFile ("x86_64-linux").createDirectory();
            // An empty version makes moduleInfo leave the "Version" line out. The entry written
            // below still carries the version, so installed.json is then the one place on disk
            // that has it.
            resources.getChildFile ("moduleinfo.json").replaceWithText (moduleInfo (product.name, withModuleInfoVersion ? version : juce::String()), false, false, "\n");

            auto* entry = new juce::DynamicObject();
            entry->setProperty ("version", version);
            entry->setProperty ("bundle", bundleName);
            entry->setProperty ("installed", "2026-03-01T12:00:00.000+01:00");
            list->setProperty (id, juce::var (entry));
        }

        folders.installedListFile.replaceWithText (juce::JSON::toString (juce::var (list)), false, false, "\n");
    }

    ~ScanFixture() { root.deleteRecursively(); }

    // Builds the text by hand because it has trailing commas, as the module info files of the VST3
    // SDK do. A strict JSON parser rejects them, so tidying them away would change what the scan
    // has to read.
    static juce::String moduleInfo (const juce::String& name, const juce::String& version)
    {
        juce::String text;
        text << "{\n  \"Name\": \"" << name << "\",\n";

        if (version.isNotEmpty())
            text << "  \"Version\": \"" << version << "\",\n";

        text << "  \"Factory Info\": { \"Vendor\": \"VORN AUDIO\", \"URL\": \"https://www.vornaudio.example\", \"E-Mail\": \"\", },\n"
                "  \"Compatibility\": { \"Classes\": [], },\n"
                "  \"Classes\": [ { \"CID\": \"00000000000000000000000000000000\", \"Category\": \"Audio Module Class\",\n"
                "                   \"Name\": \""
             << name << "\", \"SDK Version\": \"VST 3.7.9\", \"Sub Categories\": [ \"Instrument\" ], }, ],\n"
                        "}\n";
        return text;
    }

    juce::File root;
    InstallFolders folders;
    std::vector<Catalog::Product> products;
};

// Each kind of fixture is a separate static, made when it is first asked for. A run that selects
// one of the two benchmarks therefore generates one set of folders, and repetitions reuse it.
ScanFixture& fixture (bool withModuleInfoVersion)
{
    if (withModuleInfoVersion)
    {
        static ScanFixture withVersions (true);
        return withVersions;
    }

    static ScanFixture withoutVersions (false);
    return withoutVersions;
}

void runScan (benchmark::State& state, bool withModuleInfoVersion)
{
    // Fetched before the loop, so generating the folders is not timed.
    const auto& data = fixture (withModuleInfoVersion);

    for (auto _ : state)
    {
        auto installed = scanInstalled (data.products, data.folders);
        benchmark::DoNotOptimize (installed);

        // The size is compared first, so begin() is dereferenced only when there are entries. The
        // first entry stands for the rest here. Its version must not be empty, which in the
        // fixture without module versions shows that installed.json was read.
        if (installed.size() != (size_t) productCount || ! installed.begin()->second.present
            || installed.begin()->second.version.isEmpty())
        {
            // SkipWithError records the failure but doesn't leave the loop, hence the break.
            state.SkipWithError ("the scan did not find the generated products");
            break;
        }
    }

    // Counting products instead of scans gives a rate per product: 20 iterations count as 10,000
    // items.
    state.SetItemsProcessed (state.iterations() * productCount);
    state.counters["products"] = productCount;
}

void BM_Scan500InstalledPlugins (benchmark::State& state) { runScan (state, true); }
void BM_Scan500InstalledPluginsFromInstalledList (benchmark::State& state) { runScan (state, false); }
}

BENCHMARK (BM_Scan500InstalledPlugins)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Scan500InstalledPluginsFromInstalledList)->Unit (benchmark::kMillisecond);
