// What the install, update and remove buttons mean, the questions asked before, and
// handing the job to the worker.

#include "hub/HubComponent.h"

#include "install/JobTexts.h"
#include "local/StudioEditions.h"
#include "local/Versions.h"
#include "views/Dialogs.h"

void HubComponent::installProduct (int catalogIndex)
{
    if (catalogIndex >= 0 && catalogIndex < (int) catalog.products.size())
        confirmThenStart ({ true, { catalogIndex } });
}

void HubComponent::confirmRemove (int catalogIndex)
{
    if (catalogIndex < 0 || catalogIndex >= (int) catalog.products.size() || working)
        return;

    const auto& product = catalog.products[(size_t) catalogIndex];
    Dialogs::askToConfirm ("Remove " + product.name + "?", JobTexts::removeQuestion (product.name, product.free),
                           { "Remove", "Cancel" }, *this,
                           [this, catalogIndex] { confirmThenStart ({ false, { catalogIndex } }); });
}

void HubComponent::confirmInstall (const Job& job, const juce::String& label)
{
    juce::StringArray names;
    for (auto index : job.products)
        names.add (catalog.products[(size_t) index].name);

    Dialogs::askToConfirm ("Install " + label + "?", JobTexts::installQuestion (names), { "Install", "Cancel" }, *this,
                           [this, job] { confirmThenStart (job); });
}

void HubComponent::installAll()
{
    Job job { true, {} };
    for (size_t i = 0; i < catalog.products.size(); ++i)
    {
        const auto& product = catalog.products[i];
        const auto entry = installed[product.id];
        if (! product.isApp() && (! entry.present || updateAvailable (product, entry)) && isInstallable (product))
            job.products.push_back ((int) i);
    }
    if (! job.products.empty())
        confirmInstall (job, juce::String ((int) job.products.size()) + (job.products.size() == 1 ? " plugin" : " plugins"));
}

void HubComponent::installAllFree()
{
    Job job { true, {} };
    for (size_t i = 0; i < catalog.products.size(); ++i)
        if (catalog.products[i].free && ! installed[catalog.products[i].id].present)
            job.products.push_back ((int) i);

    if (job.products.empty())
        setStatus ("Every free plugin is already installed", false);
    else
        confirmInstall (job, juce::String ((int) job.products.size()) + (job.products.size() == 1 ? " free plugin" : " free plugins"));
}

void HubComponent::updateAll()
{
    Job job { true, {} };
    for (size_t i = 0; i < catalog.products.size(); ++i)
    {
        const auto& product = catalog.products[i];
        if (updateAvailable (product, installed[product.id]) && isInstallable (product))
            job.products.push_back ((int) i);
    }
    if (! job.products.empty())
        confirmThenStart (job);
}

void HubComponent::confirmThenStart (Job job)
{
    if (working)
        return;

    // An install can only hold what this user may have and this computer has a package for.
    if (job.install)
        job.products.erase (std::remove_if (job.products.begin(), job.products.end(),
                                            [this] (int index) { return ! isInstallable (catalog.products[(size_t) index]); }),
                            job.products.end());

    if (job.products.empty())
    {
        setStatus ("Nothing to install: what's left is bought in the shop first", false);
        return;
    }

    checkRunningHostsThenStart (job);
}

void HubComponent::startJob (const Job& job)
{
    {
        const juce::ScopedLock lock (jobLock);
        pendingJob = job;
        // The worker must not read the message thread's account state while it runs.
        pendingJob->studioEdition = studioEditionLabel (ownedEditions);
    }
    working = true;
    {
        const juce::ScopedLock lock (jobLock);
        jobDone = false;
    }

    setStatus (JobTexts::working (job.install, (int) job.products.size()), false);
    updateToolbar();
    notify();
}
