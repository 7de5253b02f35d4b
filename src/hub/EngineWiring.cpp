/*
 * Turns the Hub's settings and its shop connection into the places and steps the install engine
 * takes.
 */
#include "hub/EngineWiring.h"

namespace EngineWiring
{
EnginePlaces placesFrom (const HubSettings& settings)
{
    return { settings.tempFolder, { InstallScope::everyone, settings.places }, { InstallScope::justMe, settings.userPlaces } };
}

InstallSteps::ShopLookup shopLookup (ShopConnection& shop)
{
    // Holds the connection by reference and copies its answer into the engine's own type, so the
    // engine needn't know the connection.
    return [&shop] (const juce::String& reference, const std::function<bool()>& shouldStop) {
        auto access = shop.packageAccess (reference, shouldStop);
        return InstallSteps::ShopPackage { access.url, access.header, access.facts };
    };
}

InstallWorker::Steps steps (const HubSettings& settings, ShopConnection& shop)
{
    return InstallSteps::make (placesFrom (settings), settings.executable, settings.isTestMode, shopLookup (shop));
}
}
