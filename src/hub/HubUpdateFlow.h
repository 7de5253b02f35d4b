#pragma once

#include "hub/HubModel.h"
#include "install/StopSignal.h"
#include "install/download/PackageDownload.h"
#include "platform/FileLock.h"

#include <functional>
#include <memory>

/** The Hub replacing itself: offers the newer Hub a signed catalog names, and on "Update the
    Hub" downloads its package on a thread of its own, puts the new program in place of the
    running one, starts it and asks the application to quit. On failure the running Hub
    carries on, says why in the status line and offers the update again.

    A job goes first: while one runs the update is neither offered nor started, and a job
    that starts while the update still downloads stops it (the offer comes back once the
    job has ended). Closing the Hub stops the download too. Message thread only; the work
    runs on the thread "Hub update". */
class HubUpdateFlow final : private HubModel::Listener
{
public:
    /** The parts that touch the disk, the network and other processes, so the flow is
        tested without them. All but cleanUp run on the update's thread. */
    struct Steps
    {
        /** Holds the update's work folder for as long as the update runs, so no clean-up
            removes it meanwhile; waits while another Hub holds it and gives nothing once
            `stop` is raised. May be empty: then nothing is held. */
        std::function<std::optional<FileLock> (const StopSignal& stop)> holdWorkFolder;
        /** Fetches, checks and unpacks the Hub's package (the Hub as a product of the catalog
            at `catalogSource`); the unpacked folder holds the program. Ends early (stopped)
            once `stop` is raised. */
        std::function<PackageDownloadResult (const juce::String& catalogSource, const Catalog::Product& hub,
                                             const StopSignal& stop)>
            download;
        /** Puts the new program in place of the running one; a text for the user on failure. */
        std::function<juce::String (const juce::File& newProgram)> replaceRunningProgram;
        /** Notes the new version where this computer keeps the installed Hub's details (only
            when the running Hub is the installed copy). */
        std::function<void (const juce::String& version)> recordVersion;
        /** Removes what the download left in the temp folder. */
        std::function<void()> cleanUp;
        /** Starts the program now in place, with "--updated"; false when it didn't start. */
        std::function<bool()> startNewProgram;
    };

    HubUpdateFlow (HubModel& model, const juce::String& runningVersion, Steps steps);
    ~HubUpdateFlow() override;

    /** "Update the Hub". */
    void updateHub();

    /** Ends a running update's download and waits up to `timeoutMs` for its thread (the Hub
        is closing). What is left of the update then reports nothing. */
    void stop (int timeoutMs);

    /** The new Hub is starting: the application should quit. */
    std::function<void()> onQuit;

private:
    /** How the update's work ended: an error for the user, empty when the new Hub starts. */
    struct Outcome
    {
        juce::String error;
        bool stopped = false;  // stopped before the running program was touched
    };
    class Worker;

    HubModel& model;
    const juce::String runningVersion;
    const std::shared_ptr<const Steps> steps;
    std::unique_ptr<Worker> worker;  // while an update runs

    static Outcome update (const Catalog::Contents& catalog, const juce::String& runningVersion, const Steps& steps,
                           const StopSignal& stop);
    void finished (const Outcome& outcome);
    void setUpdating (bool isUpdating);

    // HubModel::Listener
    void jobChanged() override;
    /** Works out the offer again for the model's new catalog. */
    void catalogReplaced() override;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HubUpdateFlow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubUpdateFlow)
};
