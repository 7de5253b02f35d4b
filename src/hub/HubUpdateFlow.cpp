#include "hub/HubUpdateFlow.h"

#include "local/NewerHub.h"
#include "views/look/Palette.h"

HubUpdateFlow::HubUpdateFlow (HubModel& modelToChange, ShopConnection& shopConnection, Notices& noticesToShow,
                              const juce::String& versionRunning, Steps stepsToUse)
    : model (modelToChange),
      connection (shopConnection),
      notices (noticesToShow),
      runningVersion (versionRunning),
      steps (std::make_shared<const Steps> (std::move (stepsToUse)))
{
}

void HubUpdateFlow::catalogReplaced()
{
    auto hubUpdate = model.getHubUpdate();
    hubUpdate.version = newerHubVersion (model.getCatalog(), runningVersion);
    model.setHubUpdate (hubUpdate);
    notices.update();
}

void HubUpdateFlow::updateHub()
{
    if (model.getHubUpdate().isUpdating)
        return;

    setUpdating (true);
    notices.show ("Updating the Hub...", Palette::amber);

    auto result = std::make_shared<juce::String>();
    connection.call (
        [result, catalog = model.getCatalog(), running = runningVersion, stepsToRun = steps] (Shop::Client&, Shop::Session&) {
            *result = update (catalog, running, *stepsToRun);
        },
        [this, result] (bool workRan) {
            setUpdating (false);
            if (! workRan)
                *result = ShopConnection::notFinishedText;
            if (result->isEmpty())
            {
                if (onQuit)
                    onQuit();
                return;
            }
            model.setStatus (*result, true);
            notices.update();
        });
}

juce::String HubUpdateFlow::update (const Catalog::Contents& catalog, const juce::String& running, const Steps& steps)
{
    // The catalog may have changed since the offer was made: decide again on this copy.
    const auto version = newerHubVersion (catalog, running);
    if (version.isEmpty())
        return "No newer Hub to install";

    const auto hub = hubAsProduct (catalog);
    const auto downloaded = steps.download (catalog.source, hub);
    if (downloaded.error.isNotEmpty())
        return downloaded.error;

    const auto error = steps.replaceRunningProgram (juce::File (downloaded.from).getChildFile (hub.localExe()));
    if (error.isEmpty())
        steps.recordVersion (version);
    steps.cleanUp();
    if (error.isNotEmpty())
        return error;

    return steps.startNewProgram() ? juce::String() : juce::String ("The new Hub is in place: open it again");
}

void HubUpdateFlow::setUpdating (bool isUpdating)
{
    auto hubUpdate = model.getHubUpdate();
    hubUpdate.isUpdating = isUpdating;
    model.setHubUpdate (hubUpdate);
}
