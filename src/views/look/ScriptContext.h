#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The name scripts use for the part of the window a component's buttons belong to (a
    product id for a card, "page", "profile", "notice", "header", "toolbar"). Kept as a
    property of the component, so finding it needs no knowledge of the view classes. */
namespace ScriptContext
{
inline const juce::Identifier propertyName { "scriptContext" };

inline void set (juce::Component& component, const juce::String& name)
{
    component.getProperties().set (propertyName, name);
}

/** Empty when the component names no context. */
inline juce::String of (const juce::Component& component)
{
    return component.getProperties()[propertyName].toString();
}
}
