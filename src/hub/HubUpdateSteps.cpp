/*
 * Binds the update flow's steps to the disk, the shop and the running program. Each step is a
 * lambda holding its own copies of the settings it needs, so `settings` may go away after `make`.
 * The hold, the download and the clean-up all rest on the same temp folder and the Hub's product
 * id, so they have to agree on both.
 */
#include "hub/HubUpdateSteps.h"

#include "hub/EngineWiring.h"
#include "install/TempFolderLocks.h"
#include "local/NewerHub.h"
#include "platform/DetachedLaunch.h"
#include "platform/OwnProgram.h"
#include "selfinstall/HubPlaces.h"
#include "selfinstall/ProgramSwap.h"
#include "selfinstall/SelfInstall.h"
#include "selfinstall/UninstallRecord.h"

namespace HubUpdateSteps
{
// `make` passes true for the outcome notSetAside, which gives the text about making room; false
// gives the other one.
juce::String replacementError (bool wasCopied)
{
    return wasCopied ? "Couldn't make room for the new Hub" : "Couldn't put the new Hub in place";
}

HubUpdateFlow::Steps make (const HubSettings& settings, ShopConnection& shop)
{
    HubUpdateFlow::Steps steps;
    // The work folder is named after the Hub's product id, as every package's is.
    steps.holdWorkFolder = [tempFolder = settings.tempFolder] (const StopSignal& stop) {
        return TempFolderLocks::hold (tempFolder, hubAsProduct ({}).id, &stop, {});
    };

    // A package from the shop takes the shop's turn only for its token, as a job's does.
    steps.download = [lookup = EngineWiring::shopLookup (shop), tempFolder = settings.tempFolder] (
                         const juce::String& catalogSource, const Catalog::Product& hub, const StopSignal& stop) {
        // The options carry a pointer to the caller's stop signal, which has to outlive the
        // download call.
        PackageDownloadOptions options;
        options.stop = &stop;
        return InstallSteps::download (lookup, tempFolder, catalogSource, {}, hub, options);
    };

    steps.replaceRunningProgram = [] (const juce::File& newProgram) {
        const auto outcome = ProgramSwap::replaceProgram (newProgram, OwnProgram::path());
        if (outcome == ProgramSwap::Outcome::replaced)
            return juce::String();
        return replacementError (outcome == ProgramSwap::Outcome::notSetAside);
    };

    steps.recordVersion = [] (const juce::String& version) {
        if (SelfInstall::isInstalledCopy())
            UninstallRecord::setDisplayVersion (HubPlaces::forThisUser().record, version);
    };

    // The download's own work folder, which the update holds.
    steps.cleanUp = [work = settings.tempFolder.getChildFile (hubAsProduct ({}).id)] { work.deleteRecursively(); };

    // Runs after the replacement, so the program's own path now leads to the new Hub. An empty
    // result from `start` counts as started.
    steps.startNewProgram = [arguments = settings.updatedArguments] {
        return DetachedLaunch::start (OwnProgram::path(), arguments).isEmpty();
    };
    return steps;
}
}
