// Runs the Hub's install steps on their own, as the worker and the apply step run them, and
// prints what they took as one line of JSON:
//
//   vorn-install-driver install --catalog URL --test-dir DIR --product ID
//       downloadPackage then applyJobEntries in test mode; times and peak memory growth
//   vorn-install-driver steps --catalog URL --test-dir DIR --product ID
//       the same work split into fetch (with the digest worked out on the way), unpack and
//       place, each timed
//   vorn-install-driver job --catalog URL --test-dir DIR --products ID,ID,... [--one-at-a-time yes]
//       INSTALL ALL of those products as the Hub's install worker runs it (several packages
//       at once), or each package fetched, checked and unpacked after the other; time and
//       peak memory growth
//   vorn-install-driver digest --file FILE
//       SHA-256 speed of the Hub's digest against juce::SHA256 on the same bytes
//   vorn-install-driver scan --catalog SOURCE --test-dir DIR
//       what the installed-products scan reports for every catalog product

#include "ProcessMemory.h"

#include "catalog/CatalogLoader.h"
#include "catalog/References.h"
#include "install/apply/ApplyJob.h"
#include "install/InstallEngine.h"
#include "install/LanePool.h"
#include "install/download/PartialDownloads.h"
#include "install/apply/ScopeFolders.h"
#include "install/SpaceChecks.h"
#include "install/download/PackageDownload.h"
#include "install/download/PackageFetch.h"
#include "install/apply/TrustedSource.h"
#include "install/unpack/ZipUnpack.h"
#include "local/InstalledScan.h"
#include "platform/Crypto.h"
#include "platform/FileModes.h"
#include "platform/Folders.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Clock is a steady clock, so a change of the system time during a run can't distort the result.
double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** "--name value" pairs after the command word. */
std::map<juce::String, juce::String> optionsFrom (const juce::StringArray& arguments)
{
    std::map<juce::String, juce::String> options;
    // Starts at 1 to pass over the command word. A last name without a value is dropped: with
    // "scan --catalog X --test-dir" the loop reads one pair and stops at index 3, as there is no
    // index 4. Leading dashes are stripped from names, and a repeated name keeps its last value.
    for (int i = 1; i + 1 < arguments.size(); i += 2)
        options[arguments[i].trimCharactersAtStart ("-")] = arguments[i + 1];
    return options;
}

// Errors go to standard output as one line of JSON, like results, so a caller can parse either.
// The returned 1 becomes the exit code and differs from the 2 that main returns for an unknown
// command.
int fail (const juce::String& why)
{
    auto* result = new juce::DynamicObject();
    result->setProperty ("error", why);
    std::cout << juce::JSON::toString (juce::var (result), true) << std::endl;
    return 1;
}

// Takes over `result`: the juce::var holds the reference-counted object and frees it after
// printing, so callers must not use it afterwards.
void print (juce::DynamicObject* result)
{
    std::cout << juce::JSON::toString (juce::var (result), true) << std::endl;
}

// The pointer refers into `catalog.products`, so the catalog must outlive it and its list must not
// change. Returns null if no product has the id; ids are compared exactly.
const Catalog::Product* findProduct (const Catalog::Contents& catalog, const juce::String& id)
{
    for (const auto& product : catalog.products)
        if (product.id == id)
            return &product;
    return nullptr;
}

// The values are matched to JobEntry's fields by position, so a change in the order of those
// fields has to be followed here. `from` is the path of the unpacked bundle that the apply step
// places.
JobEntry installEntry (const Catalog::Product& product, const juce::String& from)
{
    return { "install", product.id, product.version, product.bundle, product.appFolder,
             product.localExe(), from, product.replaces };
}

// `product` points into this struct's own `catalog`. A copy would keep pointing into the
// original's list, so use the struct where it is and don't let the pointer outlive it.
struct Prepared
{
    Catalog::Contents catalog;
    const Catalog::Product* product = nullptr;
    juce::String error;
};

// Shared by the install and steps commands. Callers must check `error` before using `product`,
// which stays null when the catalog failed to load or lacks the id. The options are taken by
// non-const reference because operator[] adds an empty value for a missing name.
Prepared prepare (std::map<juce::String, juce::String>& options)
{
    Prepared prepared;
    // Comes first so that the folders asked for later, such as the Hub's temp folder, are looked
    // up in test mode.
    Folders::enterTestMode (juce::File (options["test-dir"]));
    prepared.catalog = Catalog::load (options["catalog"]);

    if (prepared.catalog.error.isNotEmpty())
        prepared.error = "catalog: " + prepared.catalog.error;
    else if ((prepared.product = findProduct (prepared.catalog, options["product"])) == nullptr)
        prepared.error = "no product " + options["product"] + " in the catalog";

    return prepared;
}

int runInstall (std::map<juce::String, juce::String> options)
{
    const auto prepared = prepare (options);
    if (prepared.error.isNotEmpty())
        return fail (prepared.error);

    // The baseline is taken after the catalog has loaded, so the memory the catalog holds is not
    // counted as growth. VmRSS is the current resident size and VmHWM its peak, as Linux reports
    // them for a process.
    const auto residentBefore = ProcessMemory::statusKilobytes ("VmRSS");
    const bool peakWasReset = ProcessMemory::resetPeak();
    // The clock starts before the lane pool is made, so starting its threads counts towards the
    // download time.
    const auto started = Clock::now();

    // The unpacking shares threads as it does in the engine.
    LanePool lanes (InstallWorker::laneThreads());
    // The options hold a plain pointer to `lanes`, so the pool must stay alive until
    // downloadPackage returns.
    PackageDownloadOptions downloadOptions;
    downloadOptions.lanes = &lanes;
    const auto download = downloadPackage (Folders::hubTempFolder(), prepared.catalog.source, *prepared.product, downloadOptions);
    const auto downloadSeconds = secondsSince (started);
    if (download.error.isNotEmpty())
        return fail (download.error);

    // A second clock times the placing alone, while `started` runs on for the total. The total can
    // therefore be slightly more than the sum of the two parts.
    const auto placingStarted = Clock::now();
    const auto applyError = applyJobEntries ({ installEntry (*prepared.product, download.from) }, TrustedSource::ofInvokingUser(),
                                             foldersFor (InstallScope::everyone));
    const auto applySeconds = secondsSince (placingStarted);
    const auto totalSeconds = secondsSince (started);
    if (applyError.isNotEmpty())
        return fail (applyError);

    const auto peakAfter = ProcessMemory::statusKilobytes ("VmHWM");

    auto* result = new juce::DynamicObject();
    result->setProperty ("downloadCheckUnpackSeconds", downloadSeconds);
    result->setProperty ("placeSeconds", applySeconds);
    result->setProperty ("totalSeconds", totalSeconds);
    result->setProperty ("residentBeforeKiB", residentBefore);
    result->setProperty ("peakAfterKiB", peakAfter);
    // When this is false, the peak may date from before the install, such as from loading the
    // catalog, and the growth below can't be put down to the install alone.
    result->setProperty ("peakWasReset", peakWasReset);
    // With 30,000 KiB resident before and a peak of 42,000 KiB, the growth is 12,000 KiB.
    result->setProperty ("peakGrowthKiB", peakAfter - residentBefore);
    print (result);
    return 0;
}

/** Runs the job through the install worker with its real download, space and apply steps. */
juce::String installWithWorker (const Catalog::Contents& catalog, const std::vector<const Catalog::Product*>& products)
{
    InstallWorker::Steps steps;
    steps.download = [] (const InstallJob& job, const Catalog::Product& product, const PackageDownloadOptions& options) {
        return downloadPackage (Folders::hubTempFolder(), job.catalogSource, product, options);
    };
    steps.checkSpace = [] (const std::vector<SpaceChecks::Need>& needs) { return SpaceChecks::shortageFor (needs, SpaceChecks::freeBytesOnDisk); };
    // The stop signal is left unnamed because this driver has no way to cancel: once begun, the
    // apply step runs to its end.
    steps.apply = [] (const std::vector<JobEntry>& entries, const InstallPlaces& places, const StopSignal&) {
        return ApplyResult { applyJobEntries (entries, TrustedSource::ofInvokingUser(), places.folders) };
    };
    steps.cleanUp = [] { PartialDownloads::tidy (Folders::hubTempFolder(), juce::Time::getCurrentTime()); };

    InstallWorker worker ({ Folders::hubTempFolder(), { InstallScope::everyone, foldersFor (InstallScope::everyone) } }, std::move (steps));
    InstallJob task;
    task.catalogSource = catalog.source;
    // The first member is the product's position in the job. The size is read before the push, so
    // the products are numbered 0, 1, 2 and so on.
    for (const auto* product : products)
        task.products.push_back ({ (int) task.products.size(), *product });
    if (! worker.start (std::move (task)))
        return "the worker took no job";

    // The worker runs on its own, so this thread polls until an outcome appears. The 5 ms sleep
    // keeps the polling cheap and can add about that much to the measured time. An empty string
    // means success, as in installOneAtATime.
    for (;;)
    {
        if (auto result = worker.takeProgress().outcome)
            return result->isError() ? result->text : juce::String();
        juce::Thread::sleep (5);
    }
}

/** The same job with each package fetched, checked and unpacked after the other. */
juce::String installOneAtATime (const Catalog::Contents& catalog, const std::vector<const Catalog::Product*>& products)
{
    // Entries are collected first and applied in one call, so the first failed download ends the
    // job before anything has been placed.
    std::vector<JobEntry> entries;
    for (const auto* product : products)
    {
        // No options are passed, so unlike runInstall this hands over no lane pool for the
        // unpacking.
        const auto download = downloadPackage (Folders::hubTempFolder(), catalog.source, *product);
        if (download.error.isNotEmpty())
            return download.error;
        entries.push_back (installEntry (*product, download.from));
    }
    // The error is kept instead of returned at once, so the temp folder is tidied whether or not
    // placing worked.
    const auto error = applyJobEntries (entries, TrustedSource::ofInvokingUser(), foldersFor (InstallScope::everyone));
    PartialDownloads::tidy (Folders::hubTempFolder(), juce::Time::getCurrentTime());
    return error;
}

int runJob (std::map<juce::String, juce::String> options)
{
    Folders::enterTestMode (juce::File (options["test-dir"]));
    const auto catalog = Catalog::load (options["catalog"]);
    if (catalog.error.isNotEmpty())
        return fail ("catalog: " + catalog.error);

    // These point into the local `catalog`, which lives until the function returns. Tokens are
    // split at commas and not trimmed, so "a, b" would look for an id that begins with a space.
    std::vector<const Catalog::Product*> products;
    for (const auto& id : juce::StringArray::fromTokens (options["products"], ",", {}))
    {
        const auto* product = findProduct (catalog, id);
        if (product == nullptr)
            return fail ("no product " + id + " in the catalog");
        products.push_back (product);
    }

    // Taken once the catalog is loaded and the products are found, so both ways of running the job
    // are measured from the same starting point.
    const auto residentBefore = ProcessMemory::statusKilobytes ("VmRSS");
    const bool peakWasReset = ProcessMemory::resetPeak();
    const auto started = Clock::now();
    // Only the exact value "yes" chooses the sequential run; a missing option or another value
    // goes to the worker.
    const auto error = options["one-at-a-time"] == "yes" ? installOneAtATime (catalog, products) : installWithWorker (catalog, products);
    const auto seconds = secondsSince (started);
    if (error.isNotEmpty())
        return fail (error);

    auto* result = new juce::DynamicObject();
    result->setProperty ("totalSeconds", seconds);
    result->setProperty ("peakWasReset", peakWasReset);
    result->setProperty ("peakGrowthKiB", ProcessMemory::statusKilobytes ("VmHWM") - residentBefore);
    print (result);
    return 0;
}

// Does by hand what runInstall leaves to downloadPackage, so that each stage can be timed. The
// stages depend on each other: the fetch writes the file that is unpacked, and the unpacked folder
// holds the bundle that is placed.
int runSteps (std::map<juce::String, juce::String> options)
{
    const auto prepared = prepare (options);
    if (prepared.error.isNotEmpty())
        return fail (prepared.error);

    const auto& product = *prepared.product;
    const auto tempFolder = Folders::hubTempFolder();
    const auto workFolder = tempFolder.getChildFile (product.id);
    tempFolder.createDirectory();
    // Mode 0700 lets only the owner list or enter the temp folder.
    FileModes::setMode (tempFolder, 0700);
    // Removes what an earlier run left for this product, so the fetch and the unpacking start from
    // an empty folder.
    workFolder.deleteRecursively();
    workFolder.createDirectory();

    const auto packageFile = workFolder.getChildFile ("package.zip");
    // The package address may be relative to the catalog, so it is resolved against the source the
    // catalog was loaded from.
    const auto source = Catalog::resolveReference (prepared.catalog.source, product.localPackage().url);

    // The digest is worked out as the bytes arrive: one pass, timed with the fetch.
    auto started = Clock::now();
    const auto fetched = fetchPackage ({ source, packageFile, {}, product.localPackage().size, {} });
    if (fetched.outcome != FetchOutcome::fetched)
        return fail ("fetch failed");
    // The digest must match before the package is unpacked. The comparison falls within the fetch
    // time, but costs next to nothing beside the transfer.
    if (fetched.sha256 != product.localPackage().sha256)
        return fail ("digest differs");
    const auto fetchSeconds = secondsSince (started);

    // The clock is restarted for each stage, so the time spent between stages isn't charged to
    // either.
    started = Clock::now();
    const auto unpacked = workFolder.getChildFile ("unpacked");
    LanePool lanes (InstallWorker::laneThreads());
    if (const auto error = unpackZip (packageFile, unpacked, &lanes); error.isNotEmpty())
        return fail ("unpack: " + error);
    const auto unpackSeconds = secondsSince (started);

    started = Clock::now();
    // The archive is expected to hold the bundle at its top level, under the name the catalog
    // gives.
    const auto from = unpacked.getChildFile (product.bundle).getFullPathName();
    if (const auto error = applyJobEntries ({ installEntry (product, from) }, TrustedSource::ofInvokingUser(), foldersFor (InstallScope::everyone));
        error.isNotEmpty())
        return fail (error);
    const auto placeSeconds = secondsSince (started);

    auto* result = new juce::DynamicObject();
    result->setProperty ("fetchAndDigestSeconds", fetchSeconds);
    result->setProperty ("unpackSeconds", unpackSeconds);
    result->setProperty ("placeSeconds", placeSeconds);
    print (result);
    return 0;
}

// Counts the calling thread's processor time alone. Work handed to other threads would not show
// up, so it suits digests that run on the caller.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

/** The median of a few runs of `digest`: its wall-clock seconds, and the processor
    seconds it used (which waiting for other work on a shared machine doesn't inflate). */
struct DigestTime
{
    double wallSeconds = 0.0, cpuSeconds = 0.0;
};

// Calls `digest` `runs` times, so it must be repeatable; the callers here just overwrite the same
// string. `runs` must be at least 1, because the median of no values would read past the end of an
// empty vector.
template <typename Digest>
DigestTime medianOf (Digest&& digest, int runs = 5)
{
    std::vector<double> wall, cpu;
    for (int run = 0; run < runs; ++run)
    {
        // The processor clock is read first and last, around the wall clock, so both spans cover
        // the whole digest.
        const auto cpuStarted = threadCpuSeconds();
        const auto started = Clock::now();
        digest();
        wall.push_back (secondsSince (started));
        cpu.push_back (threadCpuSeconds() - cpuStarted);
    }

    // Takes the values by copy, so sorting doesn't touch the caller's vector. With 5 runs it picks
    // index 2, the third smallest, so one or two slow runs don't move the result. With an even
    // count it takes the upper of the two middle values.
    const auto middle = [] (std::vector<double> values) {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    };
    return { middle (wall), middle (cpu) };
}

int runDigest (std::map<juce::String, juce::String> options)
{
    const juce::File file (options["file"]);
    juce::MemoryBlock bytes;
    // An empty file is refused too, since a speed worked out from zero bytes would say nothing.
    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return fail ("couldn't read " + file.getFullPathName());

    // Decimal megabytes: a file of 64 MiB, or 67,108,864 bytes, counts as about 67.1.
    const auto megabytes = (double) bytes.getSize() / 1.0e6;
    juce::String hubHex, juceHex, hubFileHex;

    const auto hub = medianOf ([&] { hubHex = Crypto::sha256Hex (bytes.getData(), bytes.getSize()); });
    const auto juceDigest = medianOf ([&] { juceHex = juce::SHA256 (bytes.getData(), bytes.getSize()).toHexString(); });
    // Unlike the two runs above, this one starts from the file, so its time includes reading it.
    const auto hubFile = medianOf ([&] { hubFileHex = Crypto::sha256HexOfFile (file); });

    // Speeds are reported only if the three digests agree, so a fast but wrong result can't pass.
    // The JUCE digest is lowercased first so that a difference in letter case doesn't count.
    if (hubHex != juceHex.toLowerCase() || hubHex != hubFileHex)
        return fail ("the digests differ: " + hubHex + " " + juceHex + " " + hubFileHex);

    auto* result = new juce::DynamicObject();
    result->setProperty ("megabytes", megabytes);
    // For example, 67.1 MB with a median of 0.05 s gives about 1,342 MB per second.
    result->setProperty ("hubMegabytesPerSecond", megabytes / hub.wallSeconds);
    result->setProperty ("juceMegabytesPerSecond", megabytes / juceDigest.wallSeconds);
    result->setProperty ("hubFileMegabytesPerSecond", megabytes / hubFile.wallSeconds);
    result->setProperty ("hubCpuMegabytesPerSecond", megabytes / hub.cpuSeconds);
    result->setProperty ("juceCpuMegabytesPerSecond", megabytes / juceDigest.cpuSeconds);
    result->setProperty ("hubFileCpuMegabytesPerSecond", megabytes / hubFile.cpuSeconds);
    result->setProperty ("sha256", hubHex);
    print (result);
    return 0;
}

int runScan (std::map<juce::String, juce::String> options)
{
    // Set before the folders are asked for below, so that the scan looks inside the test folder.
    Folders::setTestFolderOverrides (juce::File (options["test-dir"]));
    const auto catalog = Catalog::load (options["catalog"]);
    if (catalog.error.isNotEmpty())
        return fail ("catalog: " + catalog.error);

    const auto installed = scanInstalled (catalog.products, { Folders::vst3Folder(), Folders::appsFolder(),
                                                              Folders::installedListFile() });
    auto* result = new juce::DynamicObject();
    // The output is one object keyed by product id, with a nested object for each entry the scan
    // returned.
    for (const auto& [id, entry] : installed)
    {
        auto* product = new juce::DynamicObject();
        product->setProperty ("present", entry.present);
        product->setProperty ("version", entry.version);
        product->setProperty ("underOldName", entry.underOldName);
        result->setProperty (id, juce::var (product));
    }
    print (result);
    return 0;
}
}

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::CharPointer_UTF8 (argv[i]));

    // StringArray returns an empty string for an index out of range, so a call without arguments
    // matches no command and reaches the usage text.
    const auto command = arguments[0];
    // Each command takes its own copy of the options, because looking up a missing name with
    // operator[] changes the map.
    const auto options = optionsFrom (arguments);

    if (command == "install") return runInstall (options);
    if (command == "steps") return runSteps (options);
    if (command == "job") return runJob (options);
    if (command == "digest") return runDigest (options);
    if (command == "scan") return runScan (options);

    // Usage goes to standard error, which leaves standard output to the JSON lines.
    std::cerr << "usage: vorn-install-driver install|steps|job|digest|scan [--name value ...]" << std::endl;
    return 2;
}
