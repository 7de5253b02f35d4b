#include "install/ApplyJob.h"

#include "install/InstalledRecord.h"
#include "install/MenuLauncher.h"
#include "install/PlacementNames.h"
#include "install/TakeAway.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <functional>

namespace
{
/** folder + a name that passed the name rules. juce::File::getChildFile would read a
    leading "~" as a home folder, so the texts are joined directly. */
juce::File childOf (const juce::File& folder, const juce::String& checkedName)
{
    return juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + "/" + checkedName);
}

/** Copies `from` into a staging folder beside `target` and renames it into place, so an
    apply step that is stopped part way (killed, power cut) never leaves half a product
    under its own name: the scan and plugin hosts ignore the staging name, and the next
    apply clears it. `finishStaged` runs on the complete copy just before the rename. */
bool placeCopy (const TrustedSource& source, const juce::String& from, const juce::File& target,
                const std::function<void (const juce::File& staged)>& finishStaged = {})
{
    const auto staging = childOf (target.getParentDirectory(), target.getFileName() + ".installing");

    if (FileSystem::entryExists (staging))
        staging.deleteRecursively (false);

    if (source.copyFolder (from, staging))
    {
        if (finishStaged)
            finishStaged (staging);
        if (FileSystem::renameEntry (staging, target))
            return true;
    }

    staging.deleteRecursively (false);
    return false;
}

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

    // The source is checked before anything is taken away, so a refused job leaves the old app working.
    if (entry.isInstall() && ! places.source.holdsFolder (entry.from))
        return copyError;

    if (auto error = removeInUse (appFolder, entry.app); error.isNotEmpty())
        return error;

    if (! entry.isInstall())
    {
        if (places.menuFolder != juce::File())
            MenuLauncher::launcherFileFor (places.menuFolder, entry.app).deleteFile();

        InstalledRecord::forget (record, entry.product);
        return {};
    }

    if (! places.appsFolder.createDirectory().wasOk()
        || ! placeCopy (places.source, entry.from, appFolder, [&] (const juce::File& staged) { writeAppMarker (staged, entry); }))
        return copyError;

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

    if (entry.isInstall() && ! places.source.holdsFolder (entry.from))
        return copyError;

    for (const auto& oldName : entry.replaces)
    {
        if (! PlacementNames::isAcceptableBundleName (oldName))
            continue;  // a bad old name is the catalog's slip, not a reason to stop

        const auto oldBundle = childOf (places.vst3Folder, oldName);
        if (auto error = removeInUse (oldBundle, PlacementNames::displayNameOf (oldName)); error.isNotEmpty())
            return error;
    }

    const auto bundle = childOf (places.vst3Folder, entry.bundle);
    if (auto error = removeInUse (bundle, PlacementNames::displayNameOf (bundle.getFullPathName())); error.isNotEmpty())
        return error;

    if (! entry.isInstall())
    {
        InstalledRecord::forget (record, entry.product);
        return {};
    }

    if (! placeCopy (places.source, entry.from, bundle))
        return copyError;

    InstalledRecord::recordInstall (record, entry.product, entry.version, "bundle", entry.bundle);
    return {};
}
}

juce::String applyJobEntries (const std::vector<JobEntry>& entries)
{
    return applyJobEntries (entries, TrustedSource::ofInvokingUser());
}

juce::String applyJobEntries (const std::vector<JobEntry>& entries, const TrustedSource& source)
{
    const Places places { Folders::vst3Folder(), Folders::appsFolder(), MenuLauncher::allUsersMenuFolder(), source };
    const auto listFile = Folders::installedListFile();
    auto record = InstalledRecord::load (listFile);

    for (const auto& entry : entries)
    {
        const auto error = entry.isAppEntry() ? applyAppEntry (entry, places, record)
                                              : applyPluginEntry (entry, places, record);
        if (error.isNotEmpty())
            return error;
    }

    // Every change is on disk; a record that cannot be written only hides versions the
    // bundles themselves do not carry, so it does not turn a finished job into a failure.
    (void) InstalledRecord::save (listFile, record);
    return {};
}
