#pragma once

#include "local/InstalledScan.h"

#include <juce_core/juce_core.h>

/** Everything the windowed Hub is started with, decided once by the application at start-up
    and handed to the controller, which passes each flow the part it needs. A plain value:
    nothing below the application asks the command line or the environment again. */
struct HubSettings
{
    /** Where catalogs are loaded from: a web address or a file path. */
    juce::String catalogSource;

    /** Shop and AI addresses given on the command line; empty when absent (the catalog's,
        then the built-in ones apply). */
    juce::String shopOverride, aiOverride;

    /** The built-in shop and AI addresses, used when neither the command line nor the
        catalog names one. */
    juce::String defaultShop, defaultAi;

    /** Test mode (`--test-folders`): every place below lies in the test folder, jobs are
        applied in this process, and no music software on this computer can hold what is
        installed there. */
    bool isTestMode = false;

    /** Where plugins and applications go and where the installed list lives, for everyone
        on this computer (`places`) and just for this user (`userPlaces`). */
    InstallFolders places, userPlaces;

    /** The user's private work folder for downloads and job files. */
    juce::File tempFolder;

    /** The user's own data folder: the kept sign-in (session.bin and its key) and the open
        purchase (purchase.json). */
    juce::File dataFolder;

    /** Where the Studio picks up its sign-in to the AI service. */
    juce::File studioTokenFile;

    /** A checkout page opens in the browser by itself; off in scripted runs, which read its
        address from the command port instead. */
    bool opensBrowser = true;

    /** The program started with administrator rights to apply a job (this executable). */
    juce::File executable;

    /** The words the Studio is started with, each on its own (no shell reads them). Empty
        outside scripted test runs. */
    juce::StringArray studioArguments;

    /** The Hub's own version, as the build names it. */
    juce::String version;
    /** What a newer Hub that replaced this one is started with: "--updated", after this
        run's own words in test mode, so a scripted run carries on in the same test folder. */
    juce::StringArray updatedArguments { "--updated" };
};
