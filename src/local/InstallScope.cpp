#include "local/InstallScope.h"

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
constexpr int largestChoiceFile = 4096;
}

InstallScope loadChosenScope (const juce::File& dataFolder)
{
    const auto file = dataFolder.getChildFile (choiceFileName);
    if (! file.existsAsFile() || file.getSize() > largestChoiceFile)
        return InstallScope::everyone;
    const auto json = juce::JSON::parse (file.loadFileAsString());
    return scopeFromWord (json.getProperty ("installFor", {}).toString()).value_or (InstallScope::everyone);
}

bool saveChosenScope (const juce::File& dataFolder, InstallScope scope)
{
    auto* json = new juce::DynamicObject();
    json->setProperty ("installFor", wordFor (scope));
    return dataFolder.createDirectory().wasOk()
        && dataFolder.getChildFile (choiceFileName).replaceWithText (juce::JSON::toString (juce::var (json)) + "\n");
}
