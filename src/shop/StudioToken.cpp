#include "shop/StudioToken.h"

#include "platform/FileSystem.h"

namespace Shop
{
namespace
{
    const juce::String tokenKey { "vornToken" };
    const juce::String fromKey { "vornTokenFrom" };
    const juce::String fromHub { "hub" };
}

juce::PropertiesFile::Options studioTokenFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "keys";
    options.folderName = "TevAudio/Studio";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.ignoreCaseOfKeyNames = false;
    options.millisecondsBeforeSaving = 3000;
    options.processLock = nullptr;
    return options;
}

juce::File defaultStudioTokenFile()
{
    return studioTokenFileOptions().getDefaultFile();
}

bool writeStudioToken (const juce::String& token, const juce::File& file)
{
    auto options = studioTokenFileOptions();
    // This function writes the file itself (privately, in one step); the framework's own
    // delayed save would write it again, readable by everyone.
    options.doNotSave = true;
    juce::PropertiesFile existing (file, options);
    // Settings it can't read are someone's; an empty file holds none yet.
    if (! existing.isValidFile() && file.getSize() > 0)
        return false;

    // A token the Studio got by itself is the Studio's: never replaced or cleared here.
    if (existing.getValue (tokenKey).isNotEmpty() && existing.getValue (fromKey) != fromHub)
        return true;

    const auto from = token.isNotEmpty() ? fromHub : juce::String();
    if (existing.getValue (tokenKey) == token && existing.getValue (fromKey) == from)
        return true;

    juce::PropertySet values;
    values.addAllPropertiesFrom (existing);
    values.setValue (tokenKey, token);
    values.setValue (fromKey, from);

    const auto text = values.createXml ("PROPERTIES")->toString();
    const auto folder = file.getParentDirectory();
    return (folder.isDirectory() || FileSystem::createPrivateFolder (folder))
        && FileSystem::replaceFileAtomically (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), 0600);
}
}
