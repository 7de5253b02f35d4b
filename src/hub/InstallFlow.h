#pragma once

#include "hub/CatalogFlow.h"
#include "hub/HubModel.h"
#include "hub/Notices.h"
#include "install/InstallEngine.h"
#include "install/download/TransferRate.h"

#include <functional>
#include <optional>
#include <set>

/** Installing, updating and removing, on the message thread: which products a button means,
    the questions asked first, the warning while music software runs, handing the job to the
    worker, and carrying its progress and result back into the model (`poll`, from the
    window's heartbeat). One job at a time: a request while one runs is dropped without a
    question or a message. */
class InstallFlow final
{
public:
    /** What a button asks for: install (or update) or remove these catalog indices, in
        the order given. The flow turns it into the engine's `InstallJob`. */
    struct Request
    {
        bool install = true;
        std::vector<int> products;
        juce::String earlierVersion;  // going back: the one product's earlier version to install
    };

    /** How the flow talks to the user: a question before a change and a warning before
        going on; each runs `onConfirmed` only when the user takes the first button. */
    struct Questions
    {
        std::function<void (const juce::String&title, const juce::String&message, const juce::StringArray&buttons,
                            std::function<void()> onConfirmed)>
            ask, warn;
    };

    /** @param findOpenMusicSoftware  the name of music software that runs now and may hold
                                      plugins, or empty; never asked in test mode */
    InstallFlow (HubModel& model, CatalogFlow& catalogFlow, Notices& notices, EnginePlaces places,
                 InstallWorker::Steps steps, Questions questions, std::function<juce::String()> findOpenMusicSoftware);

    /** A card's, the Studio card's or the page's install or update: no question. */
    void install (int catalogIndex);
    /** REMOVE: asks first; nothing happens while a job runs. */
    void remove (int catalogIndex);
    /** An earlier version's install button: asks first, then replaces the installed version
        with that one through the same job as an update, and keeps the product at it. */
    void goBack (int catalogIndex, const juce::String& version);
    void installAll();
    void installAllFree();
    void updateAll();

    /** Drops the request while a job runs; otherwise keeps only what this user may install,
        checks for running music software and starts the job. */
    void confirmThenStart (Request request);

    /** The notice bar's Cancel: ends the job's downloads and changes nothing, unless its
        changes are already being made. */
    void cancel();

    /** Switches for whom installs are made (and keeps the choice): the notice bar's
        "Install just for me" after an install for everyone couldn't get permission. */
    std::function<void (InstallScope scope)> onChooseScope;

    /** Moves the engine's progress (and the line for the notice bar) into the model and
        reports a finished job. */
    void poll();

    /** From the start of a job until its result has been reported. */
    bool isWorking() const noexcept { return model.getJob().isWorking; }

    /** Stops the worker (a running download ends early), waiting up to `timeoutMs`. */
    void stop (int timeoutMs) { worker.stop (timeoutMs); }

private:
    HubModel& model;
    CatalogFlow& catalogFlow;
    Notices& notices;
    Questions questions;
    std::function<juce::String()> findOpenMusicSoftware;
    InstallWorker worker;
    TransferRate rate;  // the running job's speed, from its progress
    juce::uint32 summaryTime = 0;
    static constexpr juce::uint32 summaryIntervalMs = 250;

    void confirmInstall (const Request& request, const juce::String& label);
    void startJob (const Request& request);
    void offerJustForMe (const JobOutcome& outcome);
    void updateKeeping();

    Request lastRequest;                // the request started last
    std::set<InstallScope> lastScopes;  // for whom its changes were made
    std::optional<InstallScope> scopeForNextJob;  // set while "Install just for me" starts one
    static constexpr int justForMeOfferMs = 30000;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstallFlow)
};
