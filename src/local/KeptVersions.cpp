#include "local/KeptVersions.h"

namespace KeptVersions
{
namespace
{
    constexpr const char* fileName = "kept-versions.json";
    constexpr juce::int64 largestFile = 256 * 1024;
}

Map load (const juce::File& dataFolder)
{
    Map kept;
    const auto file = dataFolder.getChildFile (fileName);
    if (! file.existsAsFile() || file.getSize() > largestFile)
        return kept;

    const auto json = juce::JSON::parse (file.loadFileAsString());
    if (auto* object = json.getDynamicObject())
        for (const auto& [id, version] : object->getProperties())
            if (version.isString() && version.toString().isNotEmpty())
                kept[id.toString()] = version.toString();
    return kept;
}

bool save (const juce::File& dataFolder, const Map& kept)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [id, version] : kept)
        object->setProperty (juce::Identifier (id), version);
    return dataFolder.createDirectory().wasOk()
        && dataFolder.getChildFile (fileName).replaceWithText (juce::JSON::toString (juce::var (object)) + "\n");
}
}
