#include "hub/HubUpdateFlow.h"

#include "install/JobTexts.h"
#include "local/NewerHub.h"

namespace
{
constexpr int finishedThreadTimeoutMs = 10000;
}

/** The thread "Hub update": runs the update's work once, then hands its outcome on. */
class HubUpdateFlow::Worker final : public juce::Thread
{
public:
    Worker (Catalog::Contents catalogCopy, juce::String version, std::shared_ptr<const Steps> stepsToRun,
            std::function<void (const Outcome&)> onDone)
        : juce::Thread ("Hub update"),
          catalog (std::move (catalogCopy)),
          running (std::move (version)),
          steps (std::move (stepsToRun)),
          done (std::move (onDone))
    {
    }

    ~Worker() override { stop (finishedThreadTimeoutMs); }

    /** Ends the update's download and every wait of it at once. Any thread. */
    void askToStop()
    {
        signalThreadShouldExit();
        stopping.raise();
    }

    void stop (int timeoutMs)
    {
        askToStop();
        stopThread (timeoutMs);
    }

    void run() override { done (update (catalog, running, *steps, stopping)); }

private:
    StopSignal stopping;
    const Catalog::Contents catalog;
    const juce::String running;
    const std::shared_ptr<const Steps> steps;
    const std::function<void (const Outcome&)> done;
};

HubUpdateFlow::HubUpdateFlow (HubModel& modelToChange, const juce::String& versionRunning, Steps stepsToUse)
    : model (modelToChange),
      runningVersion (versionRunning),
      steps (std::make_shared<const Steps> (std::move (stepsToUse)))
{
    model.addListener (this);
}

HubUpdateFlow::~HubUpdateFlow()
{
    stop (finishedThreadTimeoutMs);
    model.removeListener (this);
    masterReference.clear();
}

void HubUpdateFlow::catalogReplaced()
{
    auto hubUpdate = model.getHubUpdate();
    hubUpdate.version = newerHubVersion (model.getCatalog(), runningVersion);
    model.setHubUpdate (hubUpdate);
}

void HubUpdateFlow::updateHub()
{
    // Not twice, and not beside a job (the offer comes back when it has ended).
    if (model.getHubUpdate().isUpdating || model.getJob().isWorking)
        return;

    setUpdating (true);

    worker = std::make_unique<Worker> (model.getCatalog(), runningVersion, steps,
                                       [weak = juce::WeakReference<HubUpdateFlow> (this)] (const Outcome& outcome) {
                                           juce::MessageManager::callAsync ([weak, outcome] {
                                               if (auto* flow = weak.get())
                                                   flow->finished (outcome);
                                           });
                                       });
    if (! worker->startThread())
    {
        worker.reset();
        finished ({ JobTexts::noThreadLeft });
    }
}

void HubUpdateFlow::stop (int timeoutMs)
{
    if (worker != nullptr)
        worker->stop (timeoutMs);
}

HubUpdateFlow::Outcome HubUpdateFlow::update (const Catalog::Contents& catalog, const juce::String& running, const Steps& steps,
                                              const StopSignal& stop)
{
    // The catalog may have changed since the offer was made: decide again on this copy.
    const auto version = newerHubVersion (catalog, running);
    if (version.isEmpty())
        return { "No newer Hub to install" };

    // Held until the update has ended, whichever way.
    std::optional<FileLock> held;
    if (steps.holdWorkFolder)
        held = steps.holdWorkFolder (stop);

    const auto hub = hubAsProduct (catalog);
    const auto downloaded = stop.isRaised() ? PackageDownloadResult { {}, {}, true } : steps.download (catalog.source, hub, stop);

    // Stopped before the running program is touched; what the download kept is left to the
    // clean-up, which keeps a part that a later update can continue.
    if (downloaded.stopped || stop.isRaised())
        return { {}, true };
    if (downloaded.error.isNotEmpty())
        return { downloaded.error };

    const auto error = steps.replaceRunningProgram (juce::File (downloaded.from).getChildFile (hub.localExe()));
    if (error.isEmpty())
        steps.recordVersion (version);
    steps.cleanUp();
    if (error.isNotEmpty())
        return { error };

    return { steps.startNewProgram() ? juce::String() : juce::String ("The new Hub is in place: open it again") };
}

void HubUpdateFlow::finished (const Outcome& outcome)
{
    worker.reset();
    setUpdating (false);

    if (outcome.stopped)
        return;
    if (outcome.error.isEmpty())
    {
        if (onQuit)
            onQuit();
        return;
    }
    model.setStatus (outcome.error, true);
}

void HubUpdateFlow::setUpdating (bool isUpdating)
{
    auto hubUpdate = model.getHubUpdate();
    hubUpdate.isUpdating = isUpdating;
    model.setHubUpdate (hubUpdate);
}

void HubUpdateFlow::jobChanged()
{
    const bool isWorking = model.getJob().isWorking;
    auto hubUpdate = model.getHubUpdate();
    if (hubUpdate.waitsForJob == isWorking)
        return;

    hubUpdate.waitsForJob = isWorking;
    model.setHubUpdate (hubUpdate);
    // The job goes first: an update still downloading stops, and is offered again later.
    if (isWorking && worker != nullptr)
        worker->askToStop();
}
