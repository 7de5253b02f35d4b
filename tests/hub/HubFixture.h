#pragma once

#include "hub/CatalogFlow.h"
#include "hub/HubModel.h"
#include "hub/HubSettings.h"
#include "hub/Notices.h"
#include "support/TempFolder.h"

#include <juce_events/juce_events.h>

/** A small developer catalog on disk and the model, notices and catalog flow of a Hub in
    test mode around it, for the flow tests: two free plugins, a paid one, one without a
    package for this computer and the Studio. Nothing is loaded until `load`. */
struct HubFixture
{
    TempFolder folder;
    HubSettings settings;
    HubModel model;
    Notices notices { model };
    CatalogFlow catalogFlow { model, makeSettings() };

    /** The notice bar's notice once the changes made so far have reached it. */
    const HubModel::Notice& notice()
    {
        notices.updateNow();
        return model.getNotice();
    }

    static juce::String catalogText()
    {
        return R"({ "shop": { "url": "http://shop.example/" }, "products": [
            { "id": "a", "name": "Alpha", "bundle": "Alpha.vst3", "free": true, "version": "1.2.0",
              "packages": { "linux": { "url": "a.zip" } },
              "earlier": [ { "version": "1.1.0", "packages": { "linux": { "url": "a-1.1.0.zip" } } } ] },
            { "id": "b", "name": "Bravo", "bundle": "Bravo.vst3", "free": true, "kind": "effect", "version": "2.0.0",
              "packages": { "linux": { "url": "b.zip" } } },
            { "id": "c", "name": "Charlie", "bundle": "Charlie.vst3", "price": 49, "version": "1.0.0",
              "packages": { "linux": { "url": "c.zip" } } },
            { "id": "d", "name": "Delta", "bundle": "Delta.vst3", "free": true, "version": "1.0.0",
              "packages": { "windows": { "url": "d.zip" } } },
            { "id": "studio", "name": "Elvarin Studio", "kind": "studio", "version": "1.9.0",
              "app": { "folder": "Elvarin Studio", "linuxExe": "elvarin-studio" },
              "packages": { "linux": { "url": "studio.zip" } } } ] })";
    }

    const HubSettings& makeSettings()
    {
        settings.catalogSource = folder.write ("site/catalog.json", catalogText()).getFullPathName();
        settings.defaultShop = "https://shop.default";
        settings.defaultAi = "https://ai.default";
        settings.isTestMode = true;
        settings.places = { folder / "VST3", folder / "Apps", folder / "installed.json" };
        settings.userPlaces = { folder / "home/.vst3", folder / "home/.local/share/vorn-audio",
                                folder / "home/.local/share/TevAudio/Hub/installed.json", folder / "home/.local/share/applications" };
        settings.tempFolder = folder / "temp";
        return settings;
    }

    /** Puts a plugin bundle of `version` on the "disk", as the apply step would. */
    void placeBundle (const juce::String& bundle, const juce::String& version) const
    {
        folder.write ("VST3/" + bundle + "/Contents/Resources/moduleinfo.json", "{ \"Version\": \"" + version + "\" }");
    }

    /** Pumps the message loop until `condition` holds or about five seconds have passed. */
    static bool pumpUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return condition();
    }
};
