#include "hub/InstallWorker.h"

#include "install/JobTexts.h"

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
        working = true;
        pending = std::move (task);
    }
    notify();
    return true;
}

InstallWorker::Progress InstallWorker::getProgress() const noexcept
{
    return { working, workingIndex, progress };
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
        workingIndex = -1;
        progress = -1.0f;
        working = false;
    }
}

InstallWorker::Result InstallWorker::runTask (const Task& task)
{
    juce::String error;
    int appEntries = 0;
    std::vector<JobEntry> entries;
    const auto onProgress = [this] (float value) { progress = value; };
    const auto shouldStop = [this] { return threadShouldExit(); };

    for (const auto& [catalogIndex, product] : task.products)
    {
        if (threadShouldExit())
            break;

        workingIndex = catalogIndex;
        progress = 0.0f;
        auto entry = entryFor (product, task.install);

        if (task.install)
        {
            const auto download = steps.download (task, product, onProgress, shouldStop);
            if (download.error.isNotEmpty())
            {
                error = download.error;
                break;
            }
            entry.from = download.from;
        }

        if (entry.isAppEntry())
            ++appEntries;
        entries.push_back (entry);
    }

    progress = 1.0f;

    // A Hub that is closing starts no change: what was downloaded is simply discarded.
    if (error.isEmpty() && threadShouldExit())
        error = "The Hub is closing";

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
