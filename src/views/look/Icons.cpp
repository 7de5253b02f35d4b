#include "views/look/Icons.h"

#include "resources/HubResources.h"

std::unique_ptr<juce::Drawable> iconFor (const juce::String& mark)
{
    const auto fileName = mark + ".svg";
    int size = 0;
    const auto* data = HubResources::find (fileName.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return nullptr;

    // Parsed afresh each time: a card makes its mark once per catalog load, the XML is a
    // few hundred bytes, and no cache means no state shared between threads.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));

    if (xml == nullptr)
        return nullptr;

    return juce::Drawable::createFromSVG (*xml);
}
