#pragma once

#include "local/InstallScope.h"
#include "local/InstalledScan.h"

#include <juce_core/juce_core.h>

/** Where one way of installing puts things: for whom, and its folders (plugins, apps, the
    installed record and the menu). Worked out once at start from the folder accessors and
    handed down, so nothing that installs asks for the folders again. */
struct InstallPlaces
{
    InstallScope scope = InstallScope::everyone;
    InstallFolders folders;
};

/** Every place the install engine uses: its work folder and the places of each scope. */
struct EnginePlaces
{
    juce::File tempFolder;  // downloads, unpacked packages and job files
    InstallPlaces forEveryone { InstallScope::everyone, {} };
    InstallPlaces justForMe { InstallScope::justMe, {} };

    const InstallPlaces& of (InstallScope scope) const noexcept
    {
        return scope == InstallScope::justMe ? justForMe : forEveryone;
    }
};
