#include "install/apply/TakeAway.h"

#include "platform/FileSystem.h"

juce::String removeInUse (const juce::File& path, const juce::String& displayName)
{
    if (path == juce::File() || ! FileSystem::entryExists (path))
        return {};

    // Joined as text: getSiblingFile would read a name starting with "~" as a home folder
    // and move the bundle there (or, with no such user, below the working folder).
    const auto removing = juce::File::createFileWithoutCheckingPath (path.getFullPathName() + ".removing");

    if (FileSystem::entryExists (removing))
        removing.deleteRecursively (false);

    if (! FileSystem::renameEntry (path, removing))
        return displayName + " is in use. Close it (or your music software) and try again";

    removing.deleteRecursively (false);
    return {};
}
