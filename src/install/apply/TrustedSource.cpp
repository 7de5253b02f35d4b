/*
 * Ties file access to one folder and one owner. A path first goes through partsBelow, which splits
 * it into names below the folder, and those go with the folder and owner id to the FileSystem
 * calls. The factories differ in where the folder comes from: this process's own temp folder, or
 * the job file's path.
 */
#include "install/apply/TrustedSource.h"

#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/UserIdentity.h"

#include <cstring>

namespace
{
// The name the worker's temp folder always has outside test mode (see Folders::hubTempFolder).
constexpr const char* tempFolderName = "TevAudioHub";
}

TrustedSource TrustedSource::ofInvokingUser()
{
    return { Folders::hubTempFolder(), UserIdentity::invokingUserId() };
}

TrustedSource TrustedSource::forJobFile (const juce::String& jobFilePath)
{
    if (Folders::testFolder() != juce::File())
        return ofInvokingUser();

    // A relative path gives a default File, whose empty name can't match below.
    const auto folder = juce::File::isAbsolutePath (jobFilePath) ? juce::File (jobFilePath).getParentDirectory() : juce::File();
    return { folder.getFileName() == tempFolderName ? folder : juce::File(), UserIdentity::invokingUserId() };
}

juce::StringArray TrustedSource::partsBelow (const juce::String& path) const
{
    // The closing slash keeps a sibling such as /t/hub2 from counting as below /t/hub.
    const auto prefix = folder.getFullPathName() + "/";

    // A default folder has an empty path, so its prefix would be "/" and match every absolute
    // path.
    if (folder == juce::File() || ! path.startsWith (prefix))
        return {};

    auto parts = juce::StringArray::fromTokens (path.substring (prefix.length()), "/", {});
    // With folder /t/hub, /t/hub/a//b gives a and b, while /t/hub/ leaves no parts and is refused.
    parts.removeEmptyStrings();

    if (parts.isEmpty() || parts.contains (".") || parts.contains (".."))
        return {};

    return parts;
}

bool TrustedSource::holdsFolder (const juce::String& path) const
{
    const auto parts = partsBelow (path);
    return ! parts.isEmpty() && FileSystem::isFolderInsidePrivateFolder (folder, ownerId, parts);
}

bool TrustedSource::copyFolder (const juce::String& path, const juce::File& to) const
{
    const auto parts = partsBelow (path);
    return ! parts.isEmpty() && FileSystem::copyOutOfPrivateFolder (folder, ownerId, parts, to);
}

std::optional<juce::String> TrustedSource::readFile (const juce::String& path) const
{
    // Far above any job file; it only keeps a wrong path from filling the memory.
    constexpr size_t largestJobFile = 16 * 1024 * 1024;

    const auto bytes = FileSystem::readFileInsidePrivateFolder (folder, ownerId, partsBelow (path), largestJobFile);
    if (! bytes.has_value())
        return std::nullopt;

    return juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize());
}

bool TrustedSource::writeFile (const juce::String& path, const juce::String& text) const
{
    // The length is counted in bytes, not characters, and leaves out the closing zero.
    const auto* utf8 = text.toRawUTF8();
    return FileSystem::writeFileInsidePrivateFolder (folder, ownerId, partsBelow (path),
                                                     juce::MemoryBlock (utf8, std::strlen (utf8)));
}
