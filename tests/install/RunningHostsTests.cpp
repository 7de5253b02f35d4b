#include "install/RunningHosts.h"

#include <gtest/gtest.h>

struct HostCase
{
    const char* programs;  // running program names in list order, separated by "|"
    const char* expected;  // the name the warning uses; empty when no host runs
};

class RunningHostsTest : public ::testing::TestWithParam<HostCase>
{};

TEST_P (RunningHostsTest, NamesTheFirstHostInListOrder)
{
    const auto& c = GetParam();
    const auto programs = juce::StringArray::fromTokens (c.programs, "|", {});
    EXPECT_EQ (RunningHosts::firstRunningHost (programs), juce::String (c.expected)) << c.programs;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, RunningHostsTest, ::testing::Values (
    HostCase { "bash|FL64.exe", "FL Studio" },
    HostCase { "Ableton Live 12 Suite.exe", "Ableton Live 12 Suite" },
    HostCase { "Cubase14.exe", "Cubase14" },
    HostCase { "REAPER.EXE", "REAPER" },                 // letter case ignored, shown as the process writes it
    HostCase { "bitwig-studio|reaper", "bitwig-studio" },  // only the first is named
    HostCase { "ardour8", "ardour8" },
    HostCase { "ardour-8.12", "ardour-8" },               // up to the last "."
    HostCase { "Renoise", "Renoise" },
    HostCase { "flameshot|firefox-esr|bash", "" },        // "FL" names only count once a table entry matched
    HostCase { "", "" },
    HostCase { "systemd|Xvfb|openbox", "" }));
// clang-format on
