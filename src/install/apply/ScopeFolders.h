#pragma once

#include "local/InstallScope.h"
#include "local/InstalledScan.h"

/** The places each way of installing uses, from the folder accessors: for everyone the
    system folders (and the all-users menu outside test mode), just for the user the
    user's own. */
InstallFolders foldersFor (InstallScope scope);
