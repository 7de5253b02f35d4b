/*
 * Stores the map as one flat JSON object, product id to version text, written whole and read back
 * entry by entry.
 */
#include "local/KeptVersions.h"

#include "platform/OwnFiles.h"

namespace KeptVersions
{
namespace
{
    constexpr const char* fileName = "kept-versions.json";
}

Map load (const juce::File& dataFolder)
{
    Map kept;
    const auto json = OwnFiles::read (dataFolder.getChildFile (fileName)).object;
    // Anything but an object leaves the map empty; an entry without non-empty text is skipped and
    // the others still load.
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
    return OwnFiles::write (dataFolder.getChildFile (fileName), juce::var (object));
}
}
