#pragma once

#include "install/apply/ApplyResult.h"
#include "install/apply/JobEntry.h"
#include "install/StopSignal.h"

#include <vector>

/** How the apply step with administrator rights is started. */
struct ElevatedLaunch
{
    juce::File tempFolder;  // the user's private temp folder, where the job file goes
    juce::File executable;  // this program, which applies the job with "--apply"
    juce::String pkexec { "/usr/bin/pkexec" };
};

/** Runs the apply step with administrator rights: writes the job file into the user's
    private temp folder, starts this program's own executable through pkexec with
    "--apply <job file>" (separate arguments, no shell), waits for it and reads its result
    file. Says whether every entry was applied, and if not why, and whether the step never
    ran for want of the administrator's permission. What the step
    reports about the Hub's own files it set aside joins this process's reports
    (OwnFiles::takeReports). Blocks until the step ends or `closing` is raised.

    Raised while the password prompt is open, pkexec is ended, which withdraws the prompt:
    nothing is changed and the job's files go. Raised once the step runs as the
    administrator, the step can't be ended from here: it is let go to finish on its own
    (it records each entry as it goes) and its files are left for the next clean-up. Either
    way JobTexts::closing comes back at once. */
[[nodiscard]] ApplyResult applyElevated (const std::vector<JobEntry>& entries, const ElevatedLaunch& launch,
                                          const StopSignal& closing);

/** Creates the user's temp folder, private to the user (mode 0700). False when it can't. */
bool makePrivateFolder (const juce::File& folder);
