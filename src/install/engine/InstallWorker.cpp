#include "install/engine/InstallWorker.h"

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

InstallWorker::InstallWorker (EnginePlaces placesToUse, Steps stepsToRun)
    : juce::Thread ("Hub installer"), places (std::move (placesToUse)), steps (std::move (stepsToRun))
{
    startThread();
}

InstallWorker::~InstallWorker()
{
    stop (stopTimeoutMs);
}

bool InstallWorker::start (InstallJob job)
{
    {
        const juce::ScopedLock scope (lock);
        if (working)
            return false;
        phase = downloading;
        jobStop.reset();
        working = true;
        pending = std::move (job);
    }
    notify();
    return true;
}

InstallProgress InstallWorker::takeProgress()
{
    InstallProgress now;
    const juce::ScopedLock scope (lock);
    now.isWorking = working;
    std::swap (now.statusLine, statusLine);
    std::swap (now.outcome, outcome);
    now.askedPermission = std::exchange (askedPermission, false);
    if (! now.isWorking || ! jobBegun)
        return now;

    now.isDownloading = phase == downloading;
    for (const auto& slot : slots)
    {
        if (slot.state != Slot::waiting)
            now.products.push_back ({ slot.catalogIndex, slot.value });
        if (slot.state == Slot::done)
            ++now.productsDone;
        now.totalBytes += slot.size;
        now.doneBytes += (juce::int64) ((double) slot.size * juce::jlimit (0.0, 1.0, (double) slot.value));
    }
    now.productCount = jobInstalls ? (int) slots.size() : 0;
    return now;
}

void InstallWorker::cancel() noexcept
{
    int expected = downloading;
    if (working && phase.compare_exchange_strong (expected, cancelled))
        jobStop.raise();
}

void InstallWorker::stop (int timeoutMs)
{
    signalThreadShouldExit();
    jobStop.raise();
    notify();
    stopThread (timeoutMs);
}

void InstallWorker::run()
{
    while (! threadShouldExit())
    {
        std::optional<InstallJob> job;
        {
            const juce::ScopedLock scope (lock);
            std::swap (job, pending);
        }

        if (! job.has_value())
        {
            wait (-1);
            continue;
        }

        auto ended = runJob (*job);

        // The outcome and the end of the job appear together, so whoever sees the worker
        // idle also finds its outcome.
        const juce::ScopedLock scope (lock);
        outcome = std::move (ended);
        statusLine.reset();
        slots.clear();
        jobBegun = false;
        working = false;
    }
}

JobOutcome InstallWorker::runJob (const InstallJob& job)
{
    std::vector<Item> items;
    for (const auto& product : job.products)
        items.push_back ({ product, entryFor (product.product, job.install) });
    {
        const juce::ScopedLock scope (lock);
        slots.clear();
        for (const auto& product : job.products)
            slots.push_back ({ product.catalogIndex, job.install ? juce::jmax ((juce::int64) 0, product.product.localPackage().size) : 0 });
        jobInstalls = job.install;
        jobBegun = true;
    }

    juce::String error;
    bool wasStopped = false;
    // The work folders this job holds (one per product it downloads), let go before the clean-up.
    std::vector<std::optional<FileLock>> holds (items.size());

    if (job.install)
    {
        error = downloadAll (job, items, holds, wasStopped);
        if (error.isEmpty() && ! wasStopped)
            error = checkSpaceForPlacing (items);
    }

    // While the changes are made, every product of the job is in them.
    for (size_t i = 0; i < items.size(); ++i)
        setSlot (i, Slot::done, 1.0f);

    // Nothing downloaded is used once the job was stopped: the Hub closing, or a cancel
    // that came in before the changes began.
    int expected = downloading;
    const bool mayApply = phase.compare_exchange_strong (expected, applying) && ! threadShouldExit();
    if (error.isEmpty() && (wasStopped || ! mayApply))
    {
        holds.clear();
        steps.cleanUp();
        if (threadShouldExit())
            return { JobEnd::stopped, JobTexts::closing };
        return { JobEnd::cancelled, JobTexts::cancelled };
    }

    ApplyResult applied;
    if (error.isEmpty())
    {
        applied = applyChanges (job, items);
        error = applied.error;

        // The Hub closed while the administrator step ran: that step may still read what
        // the job downloaded, so the next clean-up takes it, not this one.
        if (error.isNotEmpty() && threadShouldExit())
        {
            heldForALetGoStep = std::move (holds);
            return { JobEnd::stopped, JobTexts::closing };
        }
    }

    // The job's own folders are free for the clean-up once its changes are made.
    holds.clear();
    steps.cleanUp();

    if (error.isNotEmpty())
        return { JobEnd::failed, error, applied.withoutPermission };

    const auto appEntries = (int) std::count_if (items.begin(), items.end(), [] (auto& item) { return item.entry.isAppEntry(); });
    const auto label = items.size() == 1 ? items.front().product.product.name : juce::String();
    return { JobEnd::done, JobTexts::finished (job.install, label, (int) items.size(), appEntries) };
}

juce::String InstallWorker::downloadAll (const InstallJob& job, std::vector<Item>& items,
                                         std::vector<std::optional<FileLock>>& holds, bool& wasStopped)
{
    std::vector<SpaceChecks::Need> downloads;
    for (const auto& item : items)
        downloads.push_back ({ item.product.product.name, item.product.product.localPackage().size, places.tempFolder });

    // A disk too full for the downloads stops the job before the first byte.
    if (steps.checkSpace)
        if (const auto shortage = steps.checkSpace (downloads); shortage.isNotEmpty())
            return shortage;

    const auto count = (int) items.size();
    // The lanes unpack into one temp folder: they draw from one budget of its free space.
    SpaceBudget unpackBudget (SpaceChecks::freeBytesOnDisk);
    std::atomic<int> next { 0 };
    juce::String firstError;  // under lock

    const auto fail = [&] (const juce::String& error) {
        const juce::ScopedLock scope (lock);
        if (firstError.isEmpty())
            firstError = error;
        jobStop.raise();
    };

    // A lane takes the next product until none is left; the first error stops every lane.
    const auto lane = [&] {
        for (;;)
        {
            if (shouldStop())
                return;
            const auto index = next++;
            if (index >= count)
                return;

            setSlot ((size_t) index, Slot::active, 0.0f);
            auto& item = items[(size_t) index];
            const auto& product = item.product.product;

            PackageDownloadOptions options;
            options.stop = &jobStop;
            options.onProgress = [this, index] (float value) { setSlot ((size_t) index, Slot::active, value); };
            options.unpackBudget = &unpackBudget;
            options.lanes = lanes.get();
            options.onStatus = [this] (const juce::String& line) { setStatusLine (line); };

            // Each lane writes only its own product's hold. A product whose id came earlier in
            // the job shares that one's folder, and holding it twice would wait for ever.
            const auto isFirstWithItsId = std::none_of (items.begin(), items.begin() + index, [&product] (auto& other) {
                return other.product.product.id == product.id;
            });
            if (steps.holdWorkFolder && isFirstWithItsId)
            {
                holds[(size_t) index] = steps.holdWorkFolder (product, options);
                // Stopped while another Hub held it. A folder that can't be held at all is
                // the download's to report.
                if (! holds[(size_t) index].has_value() && shouldStop())
                    return;
            }

            auto download = steps.download (job, product, options);
            if (download.error.isNotEmpty())
                return fail (download.error);
            if (download.stopped)
                return;

            setSlot ((size_t) index, Slot::done, 1.0f);
            item.entry.from = download.from;
        }
    };

    // Helpers for the downloads beside this thread's, and for the unpacking in each.
    if (lanes == nullptr)
        lanes = std::make_unique<LanePool> (laneThreads());
    lanes->run (juce::jmin (parallelDownloads, count) - 1, lane);

    {
        const juce::ScopedLock scope (lock);
        if (firstError.isNotEmpty())
            return firstError;
    }
    if (shouldStop() || next < count || std::any_of (items.begin(), items.end(), [] (auto& item) { return item.entry.from.isEmpty(); }))
        wasStopped = true;
    return {};
}

juce::String InstallWorker::checkSpaceForPlacing (const std::vector<Item>& items) const
{
    if (! steps.checkSpace)
        return {};

    std::vector<SpaceChecks::Need> placing;
    for (const auto& item : items)
    {
        const auto& folders = places.of (item.product.scope).folders;
        placing.push_back ({ item.product.product.name, SpaceChecks::contentSize (juce::File (item.entry.from)),
                             item.entry.isAppEntry() ? folders.appsFolder : folders.vst3Folder });
    }
    return steps.checkSpace (placing);
}

ApplyResult InstallWorker::applyChanges (const InstallJob& job, const std::vector<Item>& items)
{
    // The changes in the user's own places go first (no password), then those for
    // everyone, with one request for permission.
    std::vector<JobEntry> justMine, forEveryone;
    for (const auto& item : items)
    {
        (item.product.scope == InstallScope::justMe ? justMine : forEveryone).push_back (item.entry);
        if (! job.install && item.product.alsoForEveryone && item.product.scope == InstallScope::justMe)
            forEveryone.push_back (item.entry);
    }

    if (! justMine.empty())
        if (auto applied = steps.apply (justMine, places.justForMe, jobStop); applied.error.isNotEmpty())
            return applied;
    if (forEveryone.empty())
        return {};

    setAskedPermission();
    return steps.apply (forEveryone, places.forEveryone, jobStop);
}

void InstallWorker::setSlot (size_t index, Slot::State state, float value)
{
    const juce::ScopedLock scope (lock);
    if (index < slots.size())
        slots[index] = { slots[index].catalogIndex, slots[index].size, state, value };
}

void InstallWorker::setStatusLine (const juce::String& line)
{
    const juce::ScopedLock scope (lock);
    statusLine = line;
}

void InstallWorker::setAskedPermission()
{
    const juce::ScopedLock scope (lock);
    askedPermission = true;
}
