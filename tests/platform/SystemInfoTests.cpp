#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

namespace
{
TEST (SystemInfoName, ReadsThePrettyNameOfAnOsReleaseText)
{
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
