#pragma once

#include "catalog/CatalogModel.h"
#include "install/JobEntry.h"
#include "install/PackageDownload.h"
#include "install/SpaceChecks.h"
#include "local/InstallScope.h"
#include "local/InstalledScan.h"
#include "platform/FileLock.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

/** The install worker, the thread "Hub installer": runs one job at a time. For each product
    it downloads, checks and unpacks the package (an install) or notes the removal, then
    applies all the changes in one step and leaves one result for the message thread to take.
    The steps that touch the network and the disk are handed in, so a test can make them
    fail, stall or finish. Up to three packages download at the same time, each unpacked as
    soon as it is checked, all drawing on one budget of the temp folder's free space (each
    reserves its unpacked size before it unpacks). Before the first byte and again before
    the changes are made it asks whether they fit. Each product's work folder is held from
    before its download until the changes are made, so another Hub on the same folders
    leaves it alone. The first error ends a job (and the downloads beside it), and so does a
    download thread the system can't start; a worker told to stop, or a job cancelled while
    it downloads, ends the running download at once and changes nothing. */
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
            InstallScope scope = InstallScope::everyone;  // whose places its change is made in
            bool alsoForEveryone = false;  // a removal that takes the hidden copy for everyone too
        };

        bool install = true;            // install (or update) the products, else remove them
        std::vector<Product> products;  // in the order given
        juce::String catalogSource;     // resolves package addresses given relative to the catalog
        juce::String studioEdition;     // the owned Studio edition's label, for shop package addresses
    };

    /** The work that leaves the process, run on the worker thread. */
    struct Steps
    {
        /** Fetches, checks and unpacks one product's package, reporting and stopping as the
            options say (the worker fills in their progress, stop and status parts). */
        std::function<PackageDownloadResult (const Task& task, const Catalog::Product& product,
                                             const PackageDownloadOptions& options)>
            download;
        /** The message when the listed needs don't fit where they go; empty when they do.
            May be empty: then nothing is checked. */
        std::function<juce::String (const std::vector<SpaceChecks::Need>& needs)> checkSpace;
        /** Where the packages are downloaded to, and the places of each scope (where plugins
            and apps are placed). */
        juce::File downloadFolder;
        InstallFolders forEveryone, justForMe;
        /** Makes the listed changes in the scope's places; returns the error for the user,
            empty on success. */
        std::function<juce::String (const std::vector<JobEntry>& entries, InstallScope scope)> apply;
        /** Removes whatever the job left in the temp folder. */
        std::function<void()> cleanUp;
        /** Holds the product's work folder for the rest of the job, so no other Hub's
            clean-up removes it and no other Hub's job writes in it: waits while another Hub
            holds it, saying so through the options' onStatus, and gives nothing once their
            shouldStop says so (or when the folder can't be held at all, which the download
            then reports). May be empty: then nothing is held. */
        std::function<std::optional<FileLock> (const Catalog::Product& product, const PackageDownloadOptions& options)>
            holdWorkFolder;
    };

    /** One product the job is working on, with how far its download got (0 to 1). */
    struct ProductProgress
    {
        int catalogIndex = -1;
        float value = 0.0f;
    };

    /** Where the running job is. */
    struct Progress
    {
        bool isWorking = false;
        /** The products begun so far (downloading, or downloaded and waiting for the
            changes), or during the changes every product of the job. */
        std::vector<ProductProgress> products;
        bool isDownloading = false;  // fetching or unpacking: the job can still be cancelled
        int productsDone = 0;        // downloaded, checked and unpacked
        int productCount = 0;        // to download; 0 for a removal
        juce::int64 doneBytes = 0, totalBytes = 0;  // by the catalog's package sizes
    };

    /** How a job ended: the status line's text, and whether it failed. */
    struct Result
    {
        juce::String text;
        bool failed = false;
        bool changed = false;  // the changes were made (not failed, cancelled or stopped)
    };

    explicit InstallWorker (Steps stepsToRun);
    ~InstallWorker() override;

    /** How many packages are fetched at the same time. */
    static constexpr int parallelDownloads = 3;

    /** Hands a job to the worker and wakes it. Refused (false) while a job runs. Take the
        previous job's result before starting the next. Message thread. */
    bool start (Task task);

    bool isWorking() const noexcept { return working; }
    Progress getProgress() const;

    /** True once after the worker began applying the changes, which may wait for the
        system's permission prompt. */
    bool takeAskingPermission() noexcept { return askingPermission.exchange (false); }

    /** The finished job's result, handed out once. */
    std::optional<Result> takeResult();

    /** A line for the status bar from the running download (a retry), handed out once. */
    std::optional<juce::String> takeStatus();

    /** Ends the running job's downloads at once and drops it, changing nothing; ignored once
        the changes are being made. Any thread. */
    void cancel() noexcept;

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
    /** Where a job stands for cancelling: swapped in one step, so a cancel and the start
        of the changes can't both win. */
    enum Phase
    {
        downloading,
        cancelled,
        applying
    };
    std::atomic<int> phase { downloading };
    /** A product of the running job: made when the job starts, read by the message thread. */
    struct Slot
    {
        enum State
        {
            waiting,
            active,
            done
        };

        int catalogIndex = -1;
        juce::int64 size = 0;  // the catalog's size of its package
        std::atomic<int> state { waiting };
        std::atomic<float> value { 0.0f };
    };
    std::shared_ptr<std::vector<Slot>> slots;  // replaced under lock
    bool jobInstalls = false;                  // under lock
    std::optional<juce::String> status;       // under lock

    void run() override;
    Result runTask (const Task& task);
    juce::String download (const Task& task, std::vector<Slot>& jobSlots, std::vector<std::optional<FileLock>>& holds,
                           std::vector<JobEntry>& entries, bool& wasStopped);
    juce::String checkSpaceForPlacing (const Task& task, const std::vector<JobEntry>& entries) const;
    bool shouldStop() const { return threadShouldExit() || phase == cancelled; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstallWorker)
};
