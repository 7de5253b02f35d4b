#pragma once

#include "install/apply/JobEntry.h"
#include "install/apply/TrustedSource.h"
#include "local/InstalledScan.h"

#include <vector>

/** Makes the changes a job lists, in order, in the places given (`folders`): bundles into
    the VST3 folder, apps into the apps folder (with their marker and a menu launcher when
    the places name a menu folder), removals, and the record in installed.json.

    The first failing entry stops the work and its text is returned; entries before it stay
    on disk and in installed.json, which is written after each entry, so it agrees with the
    disk. An installed.json that can't be read is set aside and reported before anything is
    recorded (OwnFiles::read); one that can't even be moved is left as it is and not
    written. Empty on success. Runs on one thread with administrator rights (or in test
    mode, or as the user for the user's own places), and nothing else may change these
    places meanwhile. The copies' sources are taken only from inside `source`. */
[[nodiscard]] juce::String applyJobEntries (const std::vector<JobEntry>& entries, const TrustedSource& source,
                                            const InstallFolders& folders);
