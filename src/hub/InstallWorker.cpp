#include "hub/InstallWorker.h"

#include "install/JobTexts.h"

#include <algorithm>

namespace
{
constexpr int stopTimeoutMs = 10000;

JobEntry entryFor (const Catalog::Product& product, bool install)
{
    JobEntry entry;
    entry.action = install ? "install" : "remove";
    entry.product = product.id;
    entry.version = product.version;
    entry.bundle = product.bundle;
    entry.app = product.appFolder;
    entry.exe = product.localExe();
    entry.replaces = product.replaces;
    return entry;
}
}

InstallWorker::InstallWorker (Steps stepsToRun)
    : juce::Thread ("Hub installer"), steps (std::move (stepsToRun))
{
    startThread();
}

InstallWorker::~InstallWorker()
{
    stop (stopTimeoutMs);
}

bool InstallWorker::start (Task task)
{
    {
        const juce::ScopedLock scope (lock);
        if (working)
            return false;
        phase = downloading;
        working = true;
        pending = std::move (task);
    }
    notify();
    return true;
}

InstallWorker::Progress InstallWorker::getProgress() const noexcept
{
    Progress now;
    now.isWorking = working;
    now.productIndex = workingIndex;
    now.value = progress;
    now.isDownloading = working && phase == downloading;
    now.productNumber = productNumber;
    now.productCount = productCount;
    now.totalBytes = totalBytes;
    now.doneBytes = bytesBefore + (juce::int64) ((double) currentBytes * juce::jlimit (0.0, 1.0, (double) progress.load()));
    now.bytesPerSecond = bytesPerSecond;
    return now;
}

std::optional<juce::String> InstallWorker::takeStatus()
{
    const juce::ScopedLock scope (lock);
    std::optional<juce::String> taken;
    std::swap (taken, status);
    return taken;
}

void InstallWorker::cancel() noexcept
{
    int expected = downloading;
    if (working)
        phase.compare_exchange_strong (expected, cancelled);
}

std::optional<InstallWorker::Result> InstallWorker::takeResult()
{
    const juce::ScopedLock scope (lock);
    std::optional<Result> taken;
    std::swap (taken, result);
    return taken;
}

void InstallWorker::stop (int timeoutMs)
{
    signalThreadShouldExit();
    notify();
    stopThread (timeoutMs);
}

void InstallWorker::run()
{
    while (! threadShouldExit())
    {
        std::optional<Task> task;
        {
            const juce::ScopedLock scope (lock);
            std::swap (task, pending);
        }

        if (! task.has_value())
        {
            wait (-1);
            continue;
        }

        auto finished = runTask (*task);

        // The result and the end of the job appear together, so whoever sees the worker
        // idle also finds its result.
        const juce::ScopedLock scope (lock);
        result = std::move (finished);
        status.reset();
        workingIndex = -1;
        progress = -1.0f;
        productNumber = 0;
        productCount = 0;
        working = false;
    }
}

InstallWorker::Result InstallWorker::runTask (const Task& task)
{
    juce::String error;
    int appEntries = 0;
    bool wasStopped = false;
    std::vector<JobEntry> entries;

    if (task.install)
    {
        error = download (task, entries, appEntries, wasStopped);
        if (error.isEmpty() && ! wasStopped)
            error = checkSpaceForPlacing (task, entries);
    }
    else
    {
        for (const auto& [catalogIndex, product] : task.products)
            entries.push_back (entryFor (product, false));
        appEntries = (int) std::count_if (entries.begin(), entries.end(), [] (auto& entry) { return entry.isAppEntry(); });
    }

    progress = 1.0f;

    // Nothing downloaded is used once the job was stopped: the Hub closing, or a cancel
    // that came in before the changes began.
    int expected = downloading;
    const bool mayApply = phase.compare_exchange_strong (expected, applying) && ! threadShouldExit();
    if (error.isEmpty() && (wasStopped || ! mayApply))
    {
        steps.cleanUp();
        const bool isClosing = threadShouldExit();
        return { isClosing ? juce::String ("The Hub is closing") : JobTexts::cancelled, isClosing };
    }

    if (error.isEmpty() && ! entries.empty())
    {
        askingPermission = true;
        error = steps.apply (entries);
    }

    steps.cleanUp();

    if (error.isNotEmpty())
        return { error, true };

    const auto label = task.products.size() == 1 ? task.products.front().product.name : juce::String();
    return { JobTexts::finished (task.install, label, (int) entries.size(), appEntries), false };
}

juce::String InstallWorker::download (const Task& task, std::vector<JobEntry>& entries, int& appEntries, bool& wasStopped)
{
    std::vector<SpaceChecks::Need> downloads;
    juce::int64 total = 0;
    for (const auto& [catalogIndex, product] : task.products)
    {
        downloads.push_back ({ product.name, product.localPackage().size, steps.downloadFolder });
        total += juce::jmax ((juce::int64) 0, product.localPackage().size);
    }

    productCount = (int) task.products.size();
    totalBytes = total;
    bytesBefore = 0;
    bytesPerSecond = 0.0;
    rate = {};

    // A disk too full for the downloads stops the job before the first byte.
    if (steps.checkSpace)
        if (const auto shortage = steps.checkSpace (downloads); shortage.isNotEmpty())
            return shortage;

    PackageDownloadOptions options;
    options.shouldStop = [this] { return shouldStop(); };
    options.onProgress = [this] (float value) {
        progress = value;
        const auto done = bytesBefore + (juce::int64) ((double) currentBytes * (double) value);
        rate.add (done, juce::Time::getMillisecondCounterHiRes() / 1000.0);
        bytesPerSecond = rate.bytesPerSecond();
    };
    options.onStatus = [this] (const juce::String& line) {
        const juce::ScopedLock scope (lock);
        status = line;
    };

    int number = 0;
    for (const auto& [catalogIndex, product] : task.products)
    {
        if (shouldStop())
        {
            wasStopped = true;
            return {};
        }

        workingIndex = catalogIndex;
        productNumber = ++number;
        currentBytes = juce::jmax ((juce::int64) 0, product.localPackage().size);
        progress = 0.0f;

        const auto download = steps.download (task, product, options);
        if (download.stopped)
        {
            wasStopped = true;
            return {};
        }
        if (download.error.isNotEmpty())
            return download.error;

        bytesBefore = bytesBefore + currentBytes;
        auto entry = entryFor (product, true);
        entry.from = download.from;
        if (entry.isAppEntry())
            ++appEntries;
        entries.push_back (entry);
    }
    return {};
}

juce::String InstallWorker::checkSpaceForPlacing (const Task& task, const std::vector<JobEntry>& entries) const
{
    if (! steps.checkSpace)
        return {};

    // The entries follow the task's products one for one.
    std::vector<SpaceChecks::Need> placing;
    for (size_t i = 0; i < entries.size() && i < task.products.size(); ++i)
        placing.push_back ({ task.products[i].product.name, SpaceChecks::contentSize (juce::File (entries[i].from)),
                             entries[i].isAppEntry() ? steps.appsFolder : steps.pluginFolder });
    return steps.checkSpace (placing);
}
