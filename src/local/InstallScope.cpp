/*
 * Turns an install scope into its stored word and back, and keeps the choice as the single
 * property of a small JSON file in the data folder.
 */
#include "local/InstallScope.h"

#include "platform/OwnFiles.h"

juce::String wordFor (InstallScope scope)
{
    return scope == InstallScope::justMe ? "just-me" : "everyone";
}

std::optional<InstallScope> scopeFromWord (const juce::String& word)
{
    if (word == "everyone")
        return InstallScope::everyone;
    if (word == "just-me")
        return InstallScope::justMe;
    return std::nullopt;
}

namespace
{
constexpr const char* choiceFileName = "install-for.json";
}

InstallScope loadChosenScope (const juce::File& dataFolder)
{
    const auto json = OwnFiles::read (dataFolder.getChildFile (choiceFileName)).object;
    // A missing property reads as an empty string, which names no scope, so it ends as everyone
    // just like an unknown word.
    return scopeFromWord (json.getProperty ("installFor", {}).toString()).value_or (InstallScope::everyone);
}

bool saveChosenScope (const juce::File& dataFolder, InstallScope scope)
{
    // The juce::var below takes a counted reference and frees the object.
    auto* json = new juce::DynamicObject();
    json->setProperty ("installFor", wordFor (scope));
    return OwnFiles::write (dataFolder.getChildFile (choiceFileName), juce::var (json));
}
