#include "platform/SystemInfo.h"

namespace
{
const juce::String fallbackSystemName { "Linux" };

// os-release values are shell assignments: an optional pair of quotes around the value,
// and inside double quotes a backslash escapes the next character.
juce::String unquote (const juce::String& value)
{
    const auto trimmed = value.trim();

    if (trimmed.length() >= 2 && trimmed.startsWithChar ('\'') && trimmed.endsWithChar ('\''))
        return trimmed.substring (1, trimmed.length() - 1);

    if (trimmed.length() >= 2 && trimmed.startsWithChar ('"') && trimmed.endsWithChar ('"'))
    {
        juce::String result;
        const auto inner = trimmed.substring (1, trimmed.length() - 1);

        for (int i = 0; i < inner.length(); ++i)
        {
            if (inner[i] == '\\' && i + 1 < inner.length())
                ++i;
            result << juce::String::charToString (inner[i]);
        }
        return result;
    }

    return trimmed;
}
}

namespace SystemInfo
{
juce::String computerName()
{
    return juce::SystemStats::getComputerName();
}

juce::String systemNameFromOsRelease (const juce::String& osReleaseText)
{
    for (const auto& line : juce::StringArray::fromLines (osReleaseText))
    {
        const auto trimmed = line.trimStart();

        if (trimmed.startsWith ("PRETTY_NAME="))
        {
            const auto name = unquote (trimmed.fromFirstOccurrenceOf ("=", false, false)).trim();
            return name.isNotEmpty() ? name : fallbackSystemName;
        }
    }

    return fallbackSystemName;
}

juce::String systemName()
{
    // /etc/os-release is the administrator's copy; systems may ship only the vendor's one.
    for (const auto* path : { "/etc/os-release", "/usr/lib/os-release" })
    {
        const juce::File file (path);
        if (file.existsAsFile())
            return systemNameFromOsRelease (file.loadFileAsString());
    }

    return fallbackSystemName;
}
}
