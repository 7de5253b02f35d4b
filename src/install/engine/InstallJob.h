#pragma once

#include "catalog/CatalogModel.h"
#include "install/apply/JobEntry.h"
#include "local/InstallScope.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** One job for the install engine: everything it needs, copied in when it starts, so the
    engine never reads state the message thread may change meanwhile. */
struct InstallJob
{
    /** One product of the job, with its catalog index for the progress display. */
    struct Product
    {
        int catalogIndex = -1;
        Catalog::Product product;
        InstallScope scope = InstallScope::everyone;  // whose places its change is made in
        bool alsoForEveryone = false;                 // a removal that takes the hidden copy for everyone too
    };

    bool install = true;            // install (or update) the products, else remove them
    std::vector<Product> products;  // in the order given
    juce::String catalogSource;     // resolves package addresses given relative to the catalog
    juce::String studioEdition;     // the owned Studio edition's id, for shop package addresses
};

/** How a job ended. */
enum class JobEnd
{
    done,       // every change was made
    failed,     // an error stopped it; the changes before the error stay
    cancelled,  // the user cancelled while it downloaded: nothing changed
    stopped     // the Hub closed: nothing changed, or the apply step was left to finish alone
};

/** A finished job: how it ended and the status line's text for it. */
struct JobOutcome
{
    JobEnd end = JobEnd::done;
    juce::String text;
    /** Failed because the changes for everyone got no administrator's permission (the
        prompt was refused or couldn't be shown): the user's own places would need none. */
    bool withoutPermission = false;

    /** The status line shows it as an error. */
    bool isError() const noexcept { return end == JobEnd::failed || end == JobEnd::stopped; }
    /** The job's changes were made. */
    bool madeChanges() const noexcept { return end == JobEnd::done; }
};

/** Where the engine is, taken in one step: the running job's progress, and what happened
    since the last look (each handed out once). */
struct InstallProgress
{
    /** One product the job is working on, with how far its download got (0 to 1). */
    struct Product
    {
        int catalogIndex = -1;
        float value = 0.0f;
    };

    bool isWorking = false;
    /** The products begun so far (downloading, or downloaded and waiting for the changes),
        or during the changes every product of the job. */
    std::vector<Product> products;
    bool isDownloading = false;                 // fetching or unpacking: the job can still be cancelled
    int productsDone = 0;                       // downloaded, checked and unpacked
    int productCount = 0;                       // to download; 0 for a removal
    juce::int64 doneBytes = 0, totalBytes = 0;  // by the catalog's package sizes

    std::optional<juce::String> statusLine;  // the latest line from a download (a retry, a wait)
    bool askedPermission = false;            // the changes began, which may ask for the password
    std::optional<JobOutcome> outcome;       // the job that ended
};
