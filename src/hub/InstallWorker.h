#pragma once

#include "catalog/CatalogModel.h"
#include "install/JobEntry.h"
#include "install/PackageDownload.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

/** The install worker, the thread "Hub installer": runs one job at a time. For each product
    it downloads, checks and unpacks the package (an install) or notes the removal, then
    applies all the changes in one step and leaves one result for the message thread to take.
    The steps that touch the network and the disk are handed in, so a test can make them
    fail, stall or finish. The first error ends a job; a worker told to stop ends the running
    download early and starts no change. */
class InstallWorker final : private juce::Thread
{
public:
    /** Everything a job needs, copied in when it starts: the worker never reads state that
        the message thread may change meanwhile. */
    struct Task
    {
        /** One product of the job, with its catalog index for the progress display. */
        struct Product
        {
            int catalogIndex = -1;
            Catalog::Product product;
        };

        bool install = true;            // install (or update) the products, else remove them
        std::vector<Product> products;  // in the order given
        juce::String catalogSource;     // resolves package addresses given relative to the catalog
        juce::String studioEdition;     // the owned Studio edition's label, for shop package addresses
    };

    /** The work that leaves the process, run on the worker thread. */
    struct Steps
    {
        /** Fetches, checks and unpacks one product's package; `onProgress` takes 0 to 1 and
            `shouldStop` turns true when the worker is told to stop. */
        std::function<PackageDownloadResult (const Task& task, const Catalog::Product& product,
                                             const std::function<void (float)>& onProgress,
                                             const std::function<bool()>& shouldStop)>
            download;
        /** Makes the listed changes; returns the error for the user, empty on success. */
        std::function<juce::String (const std::vector<JobEntry>& entries)> apply;
        /** Removes whatever the job left in the temp folder. */
        std::function<void()> cleanUp;
    };

    /** Where the running job is. */
    struct Progress
    {
        bool isWorking = false;
        int productIndex = -1;  // catalog index of the product being worked on; -1 for none
        float value = -1.0f;    // 0 to 1, or -1 when there is none
    };

    /** How a job ended: the status line's text, and whether it failed. */
    struct Result
    {
        juce::String text;
        bool failed = false;
    };

    explicit InstallWorker (Steps stepsToRun);
    ~InstallWorker() override;

    /** Hands a job to the worker and wakes it. Refused (false) while a job runs. Take the
        previous job's result before starting the next. Message thread. */
    bool start (Task task);

    bool isWorking() const noexcept { return working; }
    Progress getProgress() const noexcept;

    /** True once after the worker began applying the changes, which may wait for the
        system's permission prompt. */
    bool takeAskingPermission() noexcept { return askingPermission.exchange (false); }

    /** The finished job's result, handed out once. */
    std::optional<Result> takeResult();

    /** Tells the thread to stop and waits up to `timeoutMs` for it (a job's download ends
        early; a job that already applies its changes finishes them). */
    void stop (int timeoutMs);

private:
    Steps steps;
    juce::CriticalSection lock;
    std::optional<Task> pending;          // under lock
    std::optional<Result> result;         // under lock
    std::atomic<bool> working { false };  // changed under lock, read without
    std::atomic<bool> askingPermission { false };
    std::atomic<int> workingIndex { -1 };
    std::atomic<float> progress { -1.0f };

    void run() override;
    Result runTask (const Task& task);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstallWorker)
};
