#pragma once

#include "install/JobEntry.h"
#include "install/TrustedSource.h"
#include "local/InstalledScan.h"

#include <vector>

/** Makes the changes a job lists, in order, in the places the folder accessors name:
    bundles into the VST3 folder, apps into the apps folder (with their marker and, outside
    test mode, an all-users menu launcher), removals, and the record in installed.json.

    The first failing entry stops the work and its text is returned; entries before it stay
    on disk, but installed.json is only written after the last entry, so it then keeps its
    old content byte for byte. Empty on success. Runs on one thread with administrator
    rights (or in test mode), and nothing else may change these places meanwhile. */
[[nodiscard]] juce::String applyJobEntries (const std::vector<JobEntry>& entries);

/** The same, taking the copies' sources only from inside `source`. */
[[nodiscard]] juce::String applyJobEntries (const std::vector<JobEntry>& entries, const TrustedSource& source);

/** The same in the places given: the user's own for an install just for the user, which
    the Hub makes itself, as the user. */
[[nodiscard]] juce::String applyJobEntries (const std::vector<JobEntry>& entries, const TrustedSource& source,
                                            const InstallFolders& folders);
