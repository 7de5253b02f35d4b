#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

/** A JSON object built inline: jsonObject ({ { "path", "/hub/catalog.json" }, { "status", 404 } }). */
inline juce::var jsonObject (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* result = new juce::DynamicObject();
    for (auto& [name, value] : properties)
        result->setProperty (name, value);
    return juce::var (result);
}
