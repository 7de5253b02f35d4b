/*
 * Checks the system name read from os-release text and the device identifier derived from a
 * machine id. The functions that take text are tested with fixed inputs. Those that ask the
 * running computer can only be checked for being non-empty, repeatable and in agreement with the
 * text versions.
 */
#include "platform/SystemInfo.h"

#include "platform/Crypto.h"

#include <gtest/gtest.h>

namespace
{
TEST (SystemInfoName, ReadsThePrettyNameOfAnOsReleaseText)
{
    // The key must match whole, so MY_PRETTY_NAME doesn't count, though spaces before it do no
    // harm. Quotes of either kind are removed, \" becomes a plain quote and a trailing \r is
    // dropped. A missing or empty value gives "Linux".
    const std::pair<const char*, const char*> cases[] = {
        { "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n", "Debian GNU/Linux 12 (bookworm)" },
        { "PRETTY_NAME=Arch\n", "Arch" },
        { "PRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40" },
        { "PRETTY_NAME=\"Say \\\"hi\\\" OS\"\n", "Say \"hi\" OS" },
        { "  PRETTY_NAME=\"Indented\"\r\n", "Indented" },
        { "NAME=Nameless\nMY_PRETTY_NAME=\"not this\"\n", "Linux" },
        { "PRETTY_NAME=\"\"\n", "Linux" },
        { "", "Linux" },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (SystemInfo::systemNameFromOsRelease (text), juce::String (expected)) << text;
}

TEST (SystemInfoName, AnswersForThisComputer)
{
    EXPECT_TRUE (SystemInfo::systemName().isNotEmpty());
    EXPECT_TRUE (SystemInfo::computerName().isNotEmpty());
}
}

namespace
{
TEST (SystemInfoDevice, IsASaltedHashOfTheMachineIdOrNothing)
{
    const juce::String machineId = "0123456789abcdef0123456789abcdef";
    const auto identifier = SystemInfo::deviceIdentifierFromMachineId (machineId + "\n");
    EXPECT_EQ (identifier.length(), 64);
    EXPECT_TRUE (identifier.containsOnly ("0123456789abcdef"));
    EXPECT_FALSE (identifier.contains (machineId));
    // 32 is the length of the id as text, without the newline added above.
    EXPECT_NE (identifier, Crypto::sha256Hex (machineId.toRawUTF8(), 32)) << "salted: not the plain hash of the id";
    // Spaces and letter case are evened out before hashing. Otherwise the same machine could get
    // two identifiers.
    EXPECT_EQ (SystemInfo::deviceIdentifierFromMachineId ("  " + machineId.toUpperCase()), identifier);
    EXPECT_NE (SystemInfo::deviceIdentifierFromMachineId ("1123456789abcdef0123456789abcdef"), identifier);

    // Among these are 31 and 33 digits, and two texts of the right length with a character that is
    // no hex digit.
    for (const auto* notAnId : { "", "uninitialized\n", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdefa",
                                 "0123456789abcdef-0123456789abcde", "g123456789abcdef0123456789abcdef" })
        EXPECT_EQ (SystemInfo::deviceIdentifierFromMachineId (notAnId), "") << notAnId;
}

TEST (SystemInfoDevice, AnswersForThisComputerTheSameEveryTime)
{
    const juce::File machineIdFile ("/etc/machine-id");
    const auto fromFile = SystemInfo::deviceIdentifierFromMachineId (machineIdFile.loadFileAsString());
    // Without a usable machine id there is nothing to compare with, and what deviceIdentifier
    // answers then is left open apart from being repeatable.
    if (fromFile.isNotEmpty())
    {
        EXPECT_EQ (SystemInfo::deviceIdentifier(), fromFile);
    }
    EXPECT_EQ (SystemInfo::deviceIdentifier(), SystemInfo::deviceIdentifier());

    EXPECT_TRUE (SystemInfo::hostName().isNotEmpty());
    EXPECT_EQ (SystemInfo::hostName(), juce::SystemStats::getComputerName());
}
}
