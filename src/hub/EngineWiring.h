#pragma once

#include "hub/HubSettings.h"
#include "hub/ShopConnection.h"
#include "install/InstallEngine.h"

/** The install engine joined to the rest of the Hub: its places from the settings, its shop
    packages through the Hub's one shop connection. */
namespace EngineWiring
{
EnginePlaces placesFrom (const HubSettings& settings);

/** Shop packages through `shop`, which must outlive what uses them. */
InstallSteps::ShopLookup shopLookup (ShopConnection& shop);

/** The engine's real steps for these settings. */
InstallWorker::Steps steps (const HubSettings& settings, ShopConnection& shop);
}
