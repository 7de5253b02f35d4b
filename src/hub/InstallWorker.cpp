#include "hub/InstallWorker.h"

#include "install/JobTexts.h"
#include "install/SideBySide.h"

#include <algorithm>

namespace
{
constexpr int stopTimeoutMs = 10000;

bool isFirstWithItsId (const InstallWorker::Task& task, int index)
{
    const auto& id = task.products[(size_t) index].product.id;
    return std::none_of (task.products.begin(), task.products.begin() + index, [&id] (auto& other) { return other.product.id == id; });
}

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

InstallWorker::Progress InstallWorker::getProgress() const
{
    Progress now;
    std::shared_ptr<std::vector<Slot>> jobSlots;
    bool installs = false;
    {
        const juce::ScopedLock scope (lock);
        now.isWorking = working;
        jobSlots = slots;
        installs = jobInstalls;
    }
    if (! now.isWorking || jobSlots == nullptr)
        return now;

    now.isDownloading = phase == downloading;
    for (const auto& slot : *jobSlots)
    {
        const auto state = slot.state.load();
        const auto value = slot.value.load();
        if (state != Slot::waiting)
            now.products.push_back ({ slot.catalogIndex, value });
        if (state == Slot::done)
            ++now.productsDone;
        now.totalBytes += slot.size;
        now.doneBytes += (juce::int64) ((double) slot.size * juce::jlimit (0.0, 1.0, (double) value));
    }
    now.productCount = installs ? (int) jobSlots->size() : 0;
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
        slots.reset();
        working = false;
    }
}

InstallWorker::Result InstallWorker::runTask (const Task& task)
{
    auto jobSlots = std::make_shared<std::vector<Slot>> (task.products.size());
    for (size_t i = 0; i < task.products.size(); ++i)
    {
        (*jobSlots)[i].catalogIndex = task.products[i].catalogIndex;
        if (task.install)
            (*jobSlots)[i].size = juce::jmax ((juce::int64) 0, task.products[i].product.localPackage().size);
    }
    {
        const juce::ScopedLock scope (lock);
        slots = jobSlots;
        jobInstalls = task.install;
    }

    juce::String error;
    bool wasStopped = false;
    std::vector<JobEntry> entries;
    // The work folders this job holds (one per product it downloads), let go before the clean-up.
    std::vector<std::optional<FileLock>> holds (task.products.size());

    if (task.install)
    {
        error = download (task, *jobSlots, holds, entries, wasStopped);
        if (error.isEmpty() && ! wasStopped)
            error = checkSpaceForPlacing (task, entries);
    }
    else
    {
        for (const auto& job : task.products)
            entries.push_back (entryFor (job.product, false));
    }

    // While the changes are made, every product of the job is in them.
    for (auto& slot : *jobSlots)
    {
        slot.value = 1.0f;
        slot.state = Slot::done;
    }

    // Nothing downloaded is used once the job was stopped: the Hub closing, or a cancel
    // that came in before the changes began.
    int expected = downloading;
    const bool mayApply = phase.compare_exchange_strong (expected, applying) && ! threadShouldExit();
    if (error.isEmpty() && (wasStopped || ! mayApply))
    {
        holds.clear();
        steps.cleanUp();
        const bool isClosing = threadShouldExit();
        return { isClosing ? juce::String ("The Hub is closing") : JobTexts::cancelled, isClosing };
    }

    if (error.isEmpty() && ! entries.empty())
    {
        // The changes in the user's own places go first (no password), then those for
        // everyone, with one request for permission.
        std::vector<JobEntry> justMine, forEveryone;
        for (size_t i = 0; i < entries.size() && i < task.products.size(); ++i)
        {
            const auto& product = task.products[i];
            (product.scope == InstallScope::justMe ? justMine : forEveryone).push_back (entries[i]);
            if (! task.install && product.alsoForEveryone && product.scope == InstallScope::justMe)
                forEveryone.push_back (entries[i]);
        }

        if (! justMine.empty())
            error = steps.apply (justMine, InstallScope::justMe);
        if (error.isEmpty() && ! forEveryone.empty())
        {
            askingPermission = true;
            error = steps.apply (forEveryone, InstallScope::everyone);
        }
    }

    // The job's own folders are free for the clean-up once its changes are made.
    holds.clear();
    steps.cleanUp();

    if (error.isNotEmpty())
        return { error, true };

    const auto appEntries = (int) std::count_if (entries.begin(), entries.end(), [] (auto& entry) { return entry.isAppEntry(); });
    const auto label = task.products.size() == 1 ? task.products.front().product.name : juce::String();
    return { JobTexts::finished (task.install, label, (int) entries.size(), appEntries), false, true };
}

juce::String InstallWorker::download (const Task& task, std::vector<Slot>& jobSlots, std::vector<std::optional<FileLock>>& holds,
                                      std::vector<JobEntry>& entries, bool& wasStopped)
{
    std::vector<SpaceChecks::Need> downloads;
    for (const auto& job : task.products)
        downloads.push_back ({ job.product.name, job.product.localPackage().size, steps.downloadFolder });

    // A disk too full for the downloads stops the job before the first byte.
    if (steps.checkSpace)
        if (const auto shortage = steps.checkSpace (downloads); shortage.isNotEmpty())
            return shortage;

    const auto count = (int) task.products.size();
    std::vector<PackageDownloadResult> results ((size_t) count);
    // The lanes unpack into one temp folder: they draw from one budget of its free space.
    SpaceBudget unpackBudget (SpaceChecks::freeBytesOnDisk);
    std::atomic<int> next { 0 };
    std::atomic<bool> failed { false };
    juce::String firstError;  // under lock

    // A lane takes the next product until none is left; the first error stops every lane.
    const auto lane = [&] {
        for (;;)
        {
            if (shouldStop() || failed)
                return;
            const auto index = next++;
            if (index >= count)
                return;

            auto& slot = jobSlots[(size_t) index];
            slot.state = Slot::active;
            const auto& product = task.products[(size_t) index].product;

            PackageDownloadOptions options;
            options.shouldStop = [this, &failed] { return shouldStop() || failed; };
            options.onProgress = [&slot] (float value) { slot.value = value; };
            options.unpackBudget = &unpackBudget;
            options.onStatus = [this] (const juce::String& line) {
                const juce::ScopedLock scope (lock);
                status = line;
            };

            // Each lane writes only its own product's hold. A product whose id came earlier in
            // the job shares that one's folder, and holding it twice would wait for ever.
            if (steps.holdWorkFolder && isFirstWithItsId (task, index))
            {
                holds[(size_t) index] = steps.holdWorkFolder (product, options);
                // Stopped while another Hub held it. A folder that can't be held at all is
                // the download's to report.
                if (! holds[(size_t) index].has_value() && options.shouldStop())
                    return;
            }

            auto download = steps.download (task, product, options);
            if (download.error.isNotEmpty())
            {
                const juce::ScopedLock scope (lock);
                if (! failed.exchange (true))
                    firstError = download.error;
                return;
            }
            if (download.stopped)
                return;

            slot.value = 1.0f;
            slot.state = Slot::done;
            results[(size_t) index] = std::move (download);
        }
    };

    SideBySide::run (juce::jmin (parallelDownloads, count) - 1, lane, [&] {
        const juce::ScopedLock scope (lock);
        if (! failed.exchange (true))
            firstError = JobTexts::noThreadLeft;
    });

    if (failed)
        return firstError;
    if (shouldStop() || next < count || std::any_of (results.begin(), results.end(), [] (auto& r) { return r.from.isEmpty(); }))
    {
        wasStopped = true;
        return {};
    }

    for (int i = 0; i < count; ++i)
    {
        auto entry = entryFor (task.products[(size_t) i].product, true);
        entry.from = results[(size_t) i].from;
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
    {
        const auto& places = task.products[i].scope == InstallScope::justMe ? steps.justForMe : steps.forEveryone;
        placing.push_back ({ task.products[i].product.name, SpaceChecks::contentSize (juce::File (entries[i].from)),
                             entries[i].isAppEntry() ? places.appsFolder : places.vst3Folder });
    }
    return steps.checkSpace (placing);
}
