#include "hub/HubUpdateSteps.h"

#include "platform/DetachedLaunch.h"
#include "platform/OwnProgram.h"
#include "selfinstall/HubPlaces.h"
#include "selfinstall/ProgramSwap.h"
#include "selfinstall/SelfInstall.h"
#include "selfinstall/UninstallRecord.h"

namespace HubUpdateSteps
{
juce::String replacementError (bool wasCopied)
{
    return wasCopied ? "Couldn't make room for the new Hub" : "Couldn't put the new Hub in place";
}

HubUpdateFlow::Steps make (const HubSettings& settings)
{
    HubUpdateFlow::Steps steps;
    steps.download = [] (const juce::String& catalogSource, const Catalog::Product& hub) {
        return downloadPackage (catalogSource, hub);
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

    // The download's own work folder, named after the Hub's product id.
    steps.cleanUp = [work = settings.tempFolder.getChildFile ("hub")] { work.deleteRecursively(); };

    steps.startNewProgram = [arguments = settings.updatedArguments] {
        return DetachedLaunch::start (OwnProgram::path(), arguments).isEmpty();
    };
    return steps;
}
}
