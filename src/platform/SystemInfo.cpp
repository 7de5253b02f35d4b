#include "platform/SystemInfo.h"

#include "platform/Crypto.h"

#include <unistd.h>

#include <climits>

namespace
{
const juce::String fallbackSystemName { "Linux" };

// Keeps the identifier this program's own: the same computer gives other programs a
// different hash, and the machine id cannot be read back from it.
const char* const deviceSalt = "VORN AUDIO Hub device identifier\n";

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

juce::String deviceIdentifierFromMachineId (const juce::String& machineIdText)
{
    const auto machineId = machineIdText.trim().toLowerCase();
    if (machineId.length() != 32 || ! machineId.containsOnly ("0123456789abcdef"))
        return {};

    const auto salted = juce::String (deviceSalt) + machineId;
    return Crypto::sha256Hex (salted.toRawUTF8(), salted.getNumBytesAsUTF8());
}

juce::String deviceIdentifier()
{
    // Older systems keep the id only where D-Bus put it.
    for (const auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id" })
    {
        const juce::File file (path);
        if (file.existsAsFile() && file.getSize() < 1024)
        {
            const auto identifier = deviceIdentifierFromMachineId (file.loadFileAsString());
            if (identifier.isNotEmpty())
                return identifier;
        }
    }
    return {};
}

juce::String hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname (name, sizeof (name) - 1) != 0)
        return {};
    return juce::String::fromUTF8 (name);
}
}
