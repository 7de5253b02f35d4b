// The install worker thread "Hub installer": downloads, checks and unpacks each product of
// a job, then applies the changes (in this process in test mode or as root, otherwise
// through the elevated apply step) and leaves one result for the timer to show.

#include "hub/HubComponent.h"

#include "install/ApplyJob.h"
#include "install/ElevatedApply.h"
#include "install/PackageDownload.h"
#include "install/TrustedSource.h"
#include "local/StudioEditions.h"
#include "platform/Folders.h"
#include "platform/UserIdentity.h"

void HubComponent::run()
{
    while (! threadShouldExit())
    {
        std::optional<Job> job;
        {
            const juce::ScopedLock lock (jobLock);
            std::swap (job, pendingJob);
        }

        if (! job.has_value())
        {
            wait (-1);
            continue;
        }

        runJob (*job);
    }
}

void HubComponent::runJob (const Job& job)
{
    juce::String error;
    const auto& products = catalog.products;  // a load never runs while `working` is set
    const auto label = job.products.size() == 1 && job.products[0] >= 0 && job.products[0] < (int) products.size()
                           ? products[(size_t) job.products[0]].name
                           : juce::String();
    int appEntries = 0;
    std::vector<JobEntry> entries;

    for (auto index : job.products)
    {
        if (index < 0 || index >= (int) products.size() || threadShouldExit())
            continue;

        const auto& product = products[(size_t) index];
        workingIndex = index;
        progress = 0.0f;

        JobEntry entry;
        entry.product = product.id;
        entry.version = product.version;
        entry.bundle = product.bundle;
        entry.app = product.appFolder;
        entry.exe = product.localExe();
        entry.replaces = product.replaces;

        if (job.install)
        {
            // A shop package is fetched from the shop with the account's token.
            juce::String shopUrl, shopHeader;
            if (product.localPackage().url.startsWith ("shop:"))
            {
                const juce::ScopedLock lock (shopLock);
                if (shopClient != nullptr && accessToken.isNotEmpty())
                {
                    shopUrl = shopClient->resolve (product.localPackage().url.replace ("{edition}", studioEditionWord (job.studioEdition)));
                    shopHeader = "Authorization: Bearer " + accessToken;
                }
                if (shopHeader.isEmpty())
                {
                    error = "Sign in to install " + product.name;
                    break;
                }
            }

            const auto download = downloadPackage (catalog.source, product, [this] (float value) { progress = value; },
                                                   shopUrl, shopHeader, [this] { return threadShouldExit(); });
            if (download.error.isNotEmpty())
            {
                error = download.error;
                break;
            }
            entry.action = "install";
            entry.from = download.from;
        }
        else
        {
            entry.action = "remove";
        }

        if (entry.isAppEntry())
            ++appEntries;
        entries.push_back (entry);
    }

    progress = 1.0f;

    // A Hub that is closing starts no change: what was downloaded is simply discarded.
    if (error.isEmpty() && threadShouldExit())
        error = "The Hub is closing";

    if (error.isEmpty())
    {
        askingPermission = true;
        if (! entries.empty())
        {
            if (Folders::hasVst3Override() || UserIdentity::isAdministrator())
                error = applyJobEntries (entries, TrustedSource::ofInvokingUser());
            else
                error = applyElevated (entries, Folders::hubTempFolder(),
                                       juce::File::getSpecialLocation (juce::File::currentExecutableFile));
        }
    }

    juce::String result = error;
    if (error.isEmpty())
    {
        const int count = (int) entries.size();
        result = (job.install ? "Installed " : "Removed ")
                 + (label.isNotEmpty() ? label : juce::String (count) + (count == 1 ? " product" : " products"));
        if (job.install && appEntries > 0)
            result << ". Studio is in the applications menu, or open it from here";
        if (appEntries < count)
            result << ". Rescan plugins in your music software to see the change";
    }

    Folders::hubTempFolder().deleteRecursively();

    {
        const juce::ScopedLock lock (jobLock);
        jobResult = result;
        jobFailed = error.isNotEmpty();
        jobDone = true;
    }
    workingIndex = -1;
    progress = -1.0f;
    working = false;
}
