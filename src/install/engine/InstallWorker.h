#pragma once

#include "install/InstallPlaces.h"
#include "install/LanePool.h"
#include "install/apply/ApplyResult.h"
#include "install/apply/JobEntry.h"
#include "install/download/PackageDownload.h"
#include "install/SpaceChecks.h"
#include "install/StopSignal.h"
#include "install/engine/InstallJob.h"
#include "platform/FileLock.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

/** The install engine, the thread "Hub installer": runs one job at a time. For each product
    it downloads, checks and unpacks the package (an install) or notes the removal, then
    applies all the changes in one step and leaves one outcome for the message thread.
    The steps that touch the network and the disk are handed in, so a test can make them
    fail, stall or finish. Up to three packages download at the same time, each unpacked as
    soon as it is checked, all drawing on one budget of the temp folder's free space (each
    reserves its unpacked size before it unpacks); the downloads and the unpacking share
    the threads of one pool, made with the first install. Before the first byte and again
    before the changes are made it asks whether they fit. Each product's work folder is held
    from before its download until the changes are made, so another Hub on the same folders
    leaves it alone. The first error ends a job (and the downloads beside it).

    Stopping (the Hub closing) interrupts every wait: a download ends at once and changes
    nothing, a wait for another Hub's folder ends, and the administrator step is let go of
    (see `Steps::apply`), so the thread always ends within the stop's time. */
class InstallWorker final : private juce::Thread
{
public:
    /** The work that leaves the process, run on the worker thread. */
    struct Steps
    {
        /** Fetches, checks and unpacks one product's package, reporting and stopping as the
            options say (the worker fills in their progress, stop and status parts). */
        std::function<PackageDownloadResult (const InstallJob& job, const Catalog::Product& product,
                                             const PackageDownloadOptions& options)>
            download;
        /** The message when the listed needs don't fit where they go; empty when they do.
            May be empty: then nothing is checked. */
        std::function<juce::String (const std::vector<SpaceChecks::Need>& needs)> checkSpace;
        /** Makes the listed changes in the places given. When `closing` is raised meanwhile
            it stops waiting for anything outside this process and returns soon; changes
            already made stay. */
        std::function<ApplyResult (const std::vector<JobEntry>& entries, const InstallPlaces& places, const StopSignal& closing)>
            apply;
        /** Removes whatever the job left in the temp folder. */
        std::function<void()> cleanUp;
        /** Holds the product's work folder for the rest of the job, so no other Hub's
            clean-up removes it and no other Hub's job writes in it: waits while another Hub
            holds it, saying so through the options' onStatus, and gives nothing once their
            stop signal is raised (or when the folder can't be held at all, which the download
            then reports). May be empty: then nothing is held. */
        std::function<std::optional<FileLock> (const Catalog::Product& product, const PackageDownloadOptions& options)>
            holdWorkFolder;
    };

    InstallWorker (EnginePlaces places, Steps stepsToRun);
    ~InstallWorker() override;

    /** How many packages are fetched at the same time. */
    static constexpr int parallelDownloads = 3;

    /** The threads of the engine's lane pool: the downloads beside the worker's own, and
        one less than the cores for unpacking (each unpack's caller is a lane itself). */
    static int laneThreads() { return parallelDownloads - 1 + juce::jmax (1, juce::SystemStats::getNumCpus()) - 1; }

    /** Hands a job to the worker and wakes it. Refused (false) while a job runs. Take the
        previous job's outcome first. Message thread. */
    bool start (InstallJob job);

    bool isWorking() const noexcept { return working; }

    /** Where the running job is, with what happened since the last call (a status line, the
        start of the changes, the outcome), each handed out once. */
    InstallProgress takeProgress();

    /** Ends the running job's downloads at once and drops it, changing nothing; ignored once
        the changes are being made. Any thread. */
    void cancel() noexcept;

    /** Tells the thread to stop and waits up to `timeoutMs` for it. A job stopped before its
        changes changes nothing; one making them in this process finishes the entry at hand
        and those after it; the administrator step is left to finish on its own. */
    void stop (int timeoutMs);

private:
    /** A product of the running job as the progress shows it. */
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
        State state = waiting;
        float value = 0.0f;
    };

    /** One product of the running job with the change it makes. */
    struct Item
    {
        const InstallJob::Product& product;
        JobEntry entry;
    };

    /** Where a job stands for cancelling: swapped in one step, so a cancel and the start
        of the changes can't both win. */
    enum Phase
    {
        downloading,
        cancelled,
        applying
    };

    const EnginePlaces places;
    Steps steps;
    /** The downloads' and unpacks' threads, made on this thread with the first install, so
        a Hub that installs nothing starts none. */
    std::unique_ptr<LanePool> lanes;

    juce::CriticalSection lock;
    std::optional<InstallJob> pending;    // under lock
    std::atomic<bool> working { false };  // changed under lock, read without
    std::atomic<int> phase { downloading };
    /** Raised by a stop, by a cancel that wins and by the first error: every download and
        every pause of the job ends. */
    StopSignal jobStop;
    /** The work folders of a job whose administrator step was let go when the Hub closed,
        held while this process lives, so another Hub's clean-up leaves them to the step. */
    std::vector<std::optional<FileLock>> heldForALetGoStep;

    // The progress, under lock.
    std::vector<Slot> slots;
    bool jobBegun = false;  // the running job's slots are made
    bool jobInstalls = false;
    std::optional<juce::String> statusLine;
    bool askedPermission = false;
    std::optional<JobOutcome> outcome;

    void run() override;
    JobOutcome runJob (const InstallJob& job);
    juce::String downloadAll (const InstallJob& job, std::vector<Item>& items, std::vector<std::optional<FileLock>>& holds,
                              bool& wasStopped);
    juce::String checkSpaceForPlacing (const std::vector<Item>& items) const;
    ApplyResult applyChanges (const InstallJob& job, const std::vector<Item>& items);
    void setSlot (size_t index, Slot::State state, float value);
    void setStatusLine (const juce::String& line);
    void setAskedPermission();
    bool shouldStop() const { return jobStop.isRaised(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstallWorker)
};
