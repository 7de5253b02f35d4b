/*
 * Builds the Hub's settings in two steps. ofThisProgram collects what comes from the running
 * program and its folders; forStart joins that with the command line's tokens. Because the
 * surroundings are passed in as a plain value, forStart can also be given others than this
 * program's own.
 */
#include "app/StartSettings.h"

#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "install/apply/ScopeFolders.h"
#include "platform/Folders.h"
#include "platform/OwnProgram.h"
#include "shop/StudioToken.h"

namespace StartSettings
{
Surroundings ofThisProgram (const juce::String& version, const juce::StringArray& arguments)
{
    Surroundings around;
    around.version = version;
    around.executable = OwnProgram::path();
    around.arguments = arguments;
    around.defaultCatalogSource = StartUp::defaultCatalogSource();
    around.places = foldersFor (InstallScope::everyone);
    around.userPlaces = foldersFor (InstallScope::justMe);
    around.tempFolder = Folders::hubTempFolder();
    around.dataFolder = Folders::hubDataFolder();
    around.testFolder = Folders::testFolder();
    around.userStudioTokenFile = Shop::defaultStudioTokenFile();
    return around;
}

HubSettings forStart (const juce::StringArray& tokens, const Surroundings& around)
{
    // The option needs a value: a bare --test-folders at the end of the line leaves test mode off.
    const bool isTestMode = CommandLine::optionValue (tokens, "--test-folders").isNotEmpty();

    HubSettings settings;
    settings.catalogSource = CommandLine::optionValue (tokens, "--catalog");
    // Also reached by --catalog "", whose quotes are removed before this test.
    if (settings.catalogSource.isEmpty())
        settings.catalogSource = around.defaultCatalogSource;
    // Overrides stay empty when not given and are kept apart from the defaults below, so the two
    // can still be told apart later.
    settings.shopOverride = CommandLine::optionValue (tokens, "--shop");
    settings.aiOverride = CommandLine::optionValue (tokens, "--ai");
    settings.defaultShop = StartUp::defaultShopAddress();
    settings.defaultAi = StartUp::defaultAiAddress();
    settings.isTestMode = isTestMode;
    settings.places = around.places;
    settings.userPlaces = around.userPlaces;
    settings.tempFolder = around.tempFolder;
    settings.dataFolder = around.dataFolder;
    // A test run gets its own token file in the test folder, so its settings don't point at the
    // user's.
    settings.studioTokenFile = isTestMode ? around.testFolder.getChildFile ("studio-keys.settings") : around.userStudioTokenFile;
    // Scripted runs read the checkout's address from the command port instead.
    settings.opensBrowser = ! (isTestMode && CommandLine::portOf (tokens) > 0);
    settings.executable = around.executable;
    settings.studioArguments = StartUp::studioLaunchWords (tokens, around.testFolder);
    settings.version = around.version;
    settings.updatedArguments = StartUp::updatedArguments (around.arguments, isTestMode);
    return settings;
}
}
