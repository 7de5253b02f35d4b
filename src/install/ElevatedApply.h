#pragma once

#include "install/JobEntry.h"

#include <vector>

/** Runs the apply step with administrator rights: writes the job file into the user's
    private temp folder, starts this program's own executable through pkexec with
    "--apply <job file>" (separate arguments, no shell), waits for it and reads its result
    file. Returns the error for the user, empty when every entry was applied. What the step
    reports about the Hub's own files it set aside joins this process's reports
    (OwnFiles::takeReports). Blocks. */
[[nodiscard]] juce::String applyElevated (const std::vector<JobEntry>& entries, const juce::File& tempFolder,
                                          const juce::File& executable);

/** Creates the user's temp folder, private to the user (mode 0700). False when it can't. */
bool makePrivateFolder (const juce::File& folder);
