#include "install/apply/ApplyJob.h"

#include "install/apply/InstalledRecord.h"
#include "install/apply/MenuLauncher.h"
#include "install/apply/Placement.h"
#include "install/apply/PlacementNames.h"
#include "install/apply/TakeAway.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

namespace
{
using Placement::childOf;
using Placement::placeCopy;

struct Places
{
    juce::File vst3Folder, appsFolder, menuFolder;
    TrustedSource source;
};

void writeAppMarker (const juce::File& appFolder, const JobEntry& entry)
{
    auto* marker = new juce::DynamicObject();
    marker->setProperty ("product", entry.product);
    marker->setProperty ("version", entry.version);

    // A missing marker only hides the version; the app itself is in place.
    (void) FileSystem::replaceFileAtomically (appFolder.getChildFile ("hub-install.json"),
                                              juce::JSON::toString (juce::var (marker), false) + "\n");
}

void writeMenuLauncher (const Places& places, const JobEntry& entry, const juce::File& appFolder)
{
    if (places.menuFolder == juce::File() || ! places.menuFolder.createDirectory().wasOk())
        return;

    // The launcher is a convenience: the app works without it, so failures are not reported.
    (void) FileSystem::replaceFileAtomically (MenuLauncher::launcherFileFor (places.menuFolder, entry.app),
                                              MenuLauncher::launcherText (entry.app, childOf (appFolder, entry.exe)));
}

juce::String applyAppEntry (const JobEntry& entry, const Places& places, juce::var& record)
{
    if (! PlacementNames::isAcceptableAppName (entry.app) || ! PlacementNames::isAcceptableAppName (entry.exe))
        return "A package named a folder it shouldn't: " + entry.app;

    const auto copyError = "Couldn't copy " + entry.app + " into " + places.appsFolder.getFullPathName();
    const auto appFolder = childOf (places.appsFolder, entry.app);
    Placement::recoverLeftovers (appFolder);

    // The source is checked before anything is taken away, so a refused job leaves the old app working.
    if (entry.isInstall() && ! places.source.holdsFolder (entry.from))
        return copyError;

    if (! entry.isInstall())
    {
        if (auto error = removeInUse (appFolder, entry.app); error.isNotEmpty())
            return error;

        if (places.menuFolder != juce::File())
            MenuLauncher::launcherFileFor (places.menuFolder, entry.app).deleteFile();

        InstalledRecord::forget (record, entry.product);
        return {};
    }

    if (! places.appsFolder.createDirectory().wasOk())
        return copyError;

    if (auto error = placeCopy (places.source, entry.from, appFolder, entry.app, copyError,
                                [&] (const juce::File& staged) { writeAppMarker (staged, entry); });
        error.isNotEmpty())
        return error;

    writeMenuLauncher (places, entry, appFolder);
    InstalledRecord::recordInstall (record, entry.product, entry.version, "app", entry.app);
    return {};
}

juce::String applyPluginEntry (const JobEntry& entry, const Places& places, juce::var& record)
{
    if (! places.vst3Folder.createDirectory().wasOk())
        return "Couldn't open the plugin folder " + places.vst3Folder.getFullPathName();

    if (! PlacementNames::isAcceptableBundleName (entry.bundle))
        return "A package named a bundle it shouldn't: " + entry.bundle;

    const auto copyError = "Couldn't copy " + entry.bundle + " into the plugin folder";
    const auto bundle = childOf (places.vst3Folder, entry.bundle);
    Placement::recoverLeftovers (bundle);

    if (entry.isInstall() && ! places.source.holdsFolder (entry.from))
        return copyError;

    const auto takeAwayOldNames = [&]() -> juce::String {
        for (const auto& oldName : entry.replaces)
        {
            // A bad old name is the catalog's slip, not a reason to stop; the bundle's own
            // name is never an old one.
            if (! PlacementNames::isAcceptableBundleName (oldName) || oldName == entry.bundle)
                continue;

            const auto oldBundle = childOf (places.vst3Folder, oldName);
            if (auto error = removeInUse (oldBundle, PlacementNames::displayNameOf (oldName)); error.isNotEmpty())
                return error;
        }
        return {};
    };

    const auto displayName = PlacementNames::displayNameOf (bundle.getFullPathName());

    if (! entry.isInstall())
    {
        if (auto error = takeAwayOldNames(); error.isNotEmpty())
            return error;
        if (auto error = removeInUse (bundle, displayName); error.isNotEmpty())
            return error;

        InstalledRecord::forget (record, entry.product);
        return {};
    }

    // The bundles under earlier names go only once the new one is in place, so a step
    // stopped during the copy leaves the old one working.
    if (auto error = placeCopy (places.source, entry.from, bundle, displayName, copyError); error.isNotEmpty())
        return error;

    InstalledRecord::recordInstall (record, entry.product, entry.version, "bundle", entry.bundle);
    return takeAwayOldNames();
}
}

juce::String applyJobEntries (const std::vector<JobEntry>& entries, const TrustedSource& source, const InstallFolders& folders)
{
    const Places places { folders.vst3Folder, folders.appsFolder, folders.menuFolder, source };
    const auto listFile = folders.installedListFile;
    const auto loaded = InstalledRecord::loadForChange (listFile);
    auto record = loaded.object;
    // An unreadable record that couldn't be set aside is left as it is, never replaced.
    const bool mayWriteRecord = ! loaded.wasUnreadable || loaded.keptAs != juce::File();

    for (const auto& entry : entries)
    {
        const auto before = juce::JSON::toString (record, true);
        const auto error = entry.isAppEntry() ? applyAppEntry (entry, places, record)
                                              : applyPluginEntry (entry, places, record);

        // Written after each entry (and after a failed one only when it changed something it
        // then reports, such as a placed bundle whose old name stays), so a step stopped
        // between products leaves a record that agrees with the disk. A record that cannot be
        // written only hides versions the bundles themselves do not carry, so it does not
        // turn a finished job into a failure.
        if (mayWriteRecord && (error.isEmpty() || juce::JSON::toString (record, true) != before))
            (void) InstalledRecord::save (listFile, record);
        if (error.isNotEmpty())
            return error;
    }
    return {};
}
