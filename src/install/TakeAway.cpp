/*
 * Removes an installed entry by renaming it aside first, so a refused rename leaves it whole under
 * its own name.
 */
#include "install/TakeAway.h"

#include "platform/FileSystem.h"

juce::String removeInUse (const juce::File& path, const juce::String& displayName)
{
    if (path == juce::File() || ! FileSystem::entryExists (path))
        return {};

    const auto removing = path.getSiblingFile (path.getFileName() + ".removing");

    // An earlier leftover would occupy the name the rename needs.
    if (FileSystem::entryExists (removing))
        removing.deleteRecursively (false);

    if (! FileSystem::renameEntry (path, removing))
        return displayName + " is in use. Close it (or your music software) and try again";

    removing.deleteRecursively (false);
    return {};
}
