/*
 * Turns the user's install, remove, go back and update wishes into jobs for the worker and carries
 * the worker's progress back into the model. Requests pass through confirmThenStart, which drops
 * products that can't be handled and warns about open music software, and then startJob, which
 * settles a scope for each product. From then on poll has to be called repeatedly, since it alone
 * shows progress and closes a finished job. The last request and its scopes are kept for that
 * closing step, which also uses them to offer a retry.
 */
#include "hub/InstallFlow.h"

#include "install/JobTexts.h"
#include "local/BulkSelection.h"
#include "views/look/Palette.h"

#include <algorithm>

InstallFlow::InstallFlow (HubModel& modelToChange, CatalogFlow& catalog, Notices& noticesToClear, EnginePlaces places,
                          InstallWorker::Steps steps, Questions questionsToAsk, std::function<juce::String()> findOpenSoftware)
    : model (modelToChange),
      catalogFlow (catalog),
      notices (noticesToClear),
      questions (std::move (questionsToAsk)),
      findOpenMusicSoftware (std::move (findOpenSoftware)),
      worker (std::move (places), std::move (steps))
{
}

void InstallFlow::install (int catalogIndex)
{
    if (model.getProduct (catalogIndex) != nullptr)
        confirmThenStart ({ true, { catalogIndex } });
}

void InstallFlow::remove (int catalogIndex)
{
    const auto* product = model.getProduct (catalogIndex);
    if (product == nullptr || isWorking())
        return;

    // The answer comes later, so the callback keeps the index rather than the product pointer, and
    // confirmThenStart looks it up and checks for a running job again.
    questions.ask ("Remove " + product->name + "?", JobTexts::removeQuestion (product->name, product->free),
                   { "Remove", "Cancel" }, [this, catalogIndex] { confirmThenStart ({ false, { catalogIndex } }); });
}

void InstallFlow::goBack (int catalogIndex, const juce::String& version)
{
    const auto* product = model.getProduct (catalogIndex);
    if (product == nullptr || isWorking())
        return;
    // Asks only if the catalog still lists that version with a package address for this computer
    // and the user may install the product.
    const auto* earlier = Catalog::findEarlier (*product, version);
    if (earlier == nullptr || earlier->localPackage().url.isEmpty() || ! model.isInstallable (*product))
        return;

    questions.ask ("Go back to " + product->name + " " + version + "?",
                   "Projects saved with a newer version may not open the same way.", { "Go back", "Cancel" },
                   [this, catalogIndex, version] { confirmThenStart ({ true, { catalogIndex }, version }); });
}

void InstallFlow::installAll()
{
    if (isWorking())
        return;

    // Plugins to install are counted for the question's title: 1 gives "1 plugin", 3 gives "3
    // plugins". With none, nothing is asked or said.
    const auto selection = BulkSelection::installAll (model.getProductFacts()).all();
    const auto count = (int) selection.size();
    if (count > 0)
        confirmInstall ({ true, selection }, juce::String (count) + (count == 1 ? " plugin" : " plugins"));
}

void InstallFlow::installAllFree()
{
    if (isWorking())
        return;

    const auto selection = BulkSelection::installAllFree (model.getProductFacts()).all();
    const auto count = (int) selection.size();
    if (count == 0)
        model.setStatus ("Every free plugin is already installed", false);
    else
        confirmInstall ({ true, selection }, juce::String (count) + (count == 1 ? " free plugin" : " free plugins"));
}

// Asks no question of its own; confirmThenStart still turns it away while a job runs.
void InstallFlow::updateAll()
{
    const auto selection = BulkSelection::updateAll (model.getProductFacts()).all();
    if (! selection.empty())
        confirmThenStart ({ true, selection });
}

// Each index must belong to a product in the model, because the names are read without a check.
void InstallFlow::confirmInstall (const Request& request, const juce::String& label)
{
    juce::StringArray names;
    for (auto index : request.products)
        names.add (model.getProduct (index)->name);
    const auto asksPermission = BulkSelection::asksPermission (request.products, model.getProductFacts(), model.getInstallScope());

    questions.ask ("Install " + label + "?", JobTexts::installQuestion (names, asksPermission), { "Install", "Cancel" },
                   [this, request] { confirmThenStart (request); });
}

// Takes the request by value because it trims the product list. For an install of 2, 5 and 7 where
// 5 isn't installable, 2 and 7 go on; a removal drops only indexes without a product.
void InstallFlow::confirmThenStart (Request request)
{
    if (isWorking())
        return;

    // An install can only hold what this user may have and this computer has a package for.
    auto& products = request.products;
    products.erase (std::remove_if (products.begin(), products.end(),
                                    [this, &request] (int index) {
                                        const auto* product = model.getProduct (index);
                                        return product == nullptr || (request.install && ! model.isInstallable (*product));
                                    }),
                    products.end());

    if (products.empty())
    {
        model.setStatus ("Nothing to install: what's left is bought in the shop first", false);
        return;
    }

    const auto host = findOpenMusicSoftware();
    if (host.isEmpty())
    {
        startJob (request);
        return;
    }

    // The forced scope is copied into the callback because offerJustForMe resets the member as
    // soon as confirmThenStart returns, which can be before the user answers. The callback puts it
    // back just for the startJob call.
    questions.warn (host + " is open",
                    "Plugins " + host + " has loaded can't be replaced while it runs. "
                                        "Close it first, or carry on for plugins it isn't using.",
                    { "Carry on", "Cancel" },
                    [this, request, forced = scopeForNextJob] {
                        // Another job may have begun while the question was open.
                        if (isWorking())
                            return;
                        scopeForNextJob = forced;
                        startJob (request);
                        scopeForNextJob.reset();
                    });
}

// Offers a retry only when permission was missing, the job was an install and at least one product
// was meant for everyone. The button holds its own copy of the request, so a later job can't
// change what it repeats.
void InstallFlow::offerJustForMe (const JobOutcome& outcome)
{
    // Without the administrator's permission the same job can still go to the user's own
    // places, which need none.
    if (! (outcome.withoutPermission && lastRequest.install && lastScopes.count (InstallScope::everyone) > 0))
        return;
    const auto& error = outcome.text;

    notices.flash (error, Palette::amber,
                   { { "Install just for me", [this, request = lastRequest] {
                          if (isWorking())
                              return;
                          if (onChooseScope)
                              onChooseScope (InstallScope::justMe);
                          notices.clearFlash();
                          // Updates too: a copy of the user's own then hides the old one.
                          scopeForNextJob = InstallScope::justMe;
                          confirmThenStart (request);
                          scopeForNextJob.reset();
                      } } },
                   justForMeOfferMs);
    model.setStatus (error, true);  // the flash wrote it as news; it is still the job's error
}

void InstallFlow::startJob (const Request& request)
{
    InstallJob job;
    job.install = request.install;
    for (auto index : request.products)
    {
        // An update or a removal changes the copy hosts load (REMOVE takes the one it hides
        // too); a fresh install goes where the user chose.
        auto product = *model.getProduct (index);
        if (const auto* earlier = Catalog::findEarlier (product, request.earlierVersion); earlier != nullptr)
            product = Catalog::atEarlierVersion (product, *earlier);
        const auto installed = model.installedOf (product);
        // A forced scope wins, then the installed copy's scope, then the user's choice. A plugin
        // installed for everyone is thus updated for everyone even if the choice is now "just for
        // me", unless that scope is forced.
        const auto scope = scopeForNextJob.value_or (installed.present ? installed.scope : model.getInstallScope());
        job.products.push_back ({ index, product, scope, ! request.install && installed.hidesAnother });
    }
    // Kept for poll, because the worker's outcome doesn't say which products, version or scopes
    // were asked for.
    lastRequest = request;
    lastScopes.clear();
    for (const auto& product : job.products)
        lastScopes.insert (product.scope);
    job.catalogSource = model.getCatalog().source;
    job.studioEdition = model.getStudioEdition();

    if (! worker.start (std::move (job)))
        return;

    // Speed and summary timing start afresh, so the previous job's bytes don't count in this one's
    // rate.
    rate = {};
    summaryTime = 0;
    model.setJob ({ true, {}, {}, false });
    model.setStatus (JobTexts::working (request.install, (int) request.products.size()), false);
}

// Runs only after a job that made changes, so a failed or cancelled one that changed nothing
// leaves the kept versions as they were.
void InstallFlow::updateKeeping()
{
    // Going back keeps the product at that version; any other install or a removal ends it.
    juce::StringArray ids;
    for (auto index : lastRequest.products)
        if (const auto* product = model.getProduct (index))
            ids.add (product->id);

    if (lastRequest.install && lastRequest.earlierVersion.isNotEmpty())
        for (const auto& id : ids)
            model.keepVersion (id, lastRequest.earlierVersion);
    else
        model.releaseVersions (ids);
}

// Leaves the model alone: the job stays shown as working until poll receives its outcome.
void InstallFlow::cancel()
{
    worker.cancel();
}

void InstallFlow::poll()
{
    auto progress = worker.takeProgress();
    // The order matters here: the old flash is cleared before offerJustForMe may show a new one,
    // and the job is marked as ended before that offer appears.
    if (const auto& outcome = progress.outcome)
    {
        model.setJob ({});
        notices.clearFlash();
        catalogFlow.rescan();
        if (outcome->madeChanges())
            updateKeeping();
        const bool wentBack = outcome->madeChanges() && lastRequest.earlierVersion.isNotEmpty() && ! lastRequest.products.empty();
        model.setStatus (wentBack ? "Went back to " + model.getProduct (lastRequest.products.front())->name + " "
                                        + lastRequest.earlierVersion + "; it stays there until you update it"
                                  : outcome->text,
                         outcome->isError());
        offerJustForMe (*outcome);
        return;
    }

    if (progress.isWorking)
    {
        HubModel::Job job;
        job.isWorking = true;
        for (const auto& product : progress.products)
            job.products.push_back ({ product.catalogIndex, (double) product.value });
        // Cancelling is offered only during the download, not once the worker has moved on to
        // other work.
        job.canCancel = progress.isDownloading;

        // The whole job's line changes a few times a second at most, so it can be read.
        const auto now = juce::Time::getMillisecondCounter();
        if (! progress.isDownloading || progress.productCount == 0)
        {
            job.summary = {};
        }
        else if (now - summaryTime >= summaryIntervalMs || model.getJob().summary.isEmpty())
        {
            // The rate gets a sample only when the line is rewritten, with the time turned from
            // milliseconds into seconds.
            rate.add (progress.doneBytes, juce::Time::getMillisecondCounterHiRes() / 1000.0);
            // Names the product now in progress: with 2 of 3 done it says 3, and the limit keeps
            // it at 3 once all are done.
            job.summary = JobTexts::downloadProgress (juce::jmin (progress.productsDone + 1, progress.productCount),
                                                      progress.productCount, progress.doneBytes, progress.totalBytes,
                                                      rate.bytesPerSecond());
            summaryTime = now;
        }
        else
        {
            // setJob replaces the whole job, so the previous line is carried over or it would
            // vanish between two rewrites.
            job.summary = model.getJob().summary;
        }

        model.setJob (job);
    }

    if (progress.statusLine.has_value())
        model.setStatus (*progress.statusLine, false);

    // Comes last so that the permission notice replaces a status line from the same poll.
    if (progress.askedPermission)
        model.setStatus ("Asking the system for permission to make the changes...", false);
}
