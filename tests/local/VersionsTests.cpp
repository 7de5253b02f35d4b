#include "local/Versions.h"

#include "LocalTestProducts.h"

#include <gtest/gtest.h>

// Everything here is local to this file, so suites and helpers never meet another file's.
namespace
{
struct VersionPair
{
    const char* a;
    const char* b;
    int expected;  // compareVersions (a, b)
};

class CompareVersionsRule : public ::testing::TestWithParam<VersionPair>
{};

TEST_P (CompareVersionsRule, ComparesNumbersPartByPart)
{
    const auto& c = GetParam();
    EXPECT_EQ (compareVersions (c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ (compareVersions (c.b, c.a), -c.expected) << "reversed: \"" << c.b << "\" vs \"" << c.a << '"';
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, CompareVersionsRule, ::testing::Values (
    VersionPair { "1.2.3", "1.2.3", 0 },
    VersionPair { "1.2", "1.2.0", 0 },          // a missing part counts as 0
    VersionPair { "1.2", "1.2.0.0.0", 0 },
    VersionPair { "1.10", "1.9", 1 },           // numbers, not text
    VersionPair { "1.2", "1.10", -1 },
    VersionPair { "1.2.0", "1.10", -1 },
    VersionPair { "2", "1.99.99", 1 },
    VersionPair { "1.2.3.4", "1.2.3", 1 },
    VersionPair { "", "0", 0 },                 // an empty text is 0
    VersionPair { "", "0.0.0", 0 },
    VersionPair { "", "0.0.1", -1 },
    VersionPair { "01.002", "1.2", 0 },         // leading zeros
    VersionPair { " 1. 2", "1.2", 0 },          // leading white space in a part
    VersionPair { "+1.2", "1.2", 0 },           // a sign
    VersionPair { "-1", "0", -1 },
    VersionPair { "1.2a", "1.2", 0 },           // reading stops at the first non-digit
    VersionPair { "1.2-beta", "1.2.0", 0 },
    VersionPair { "1.a", "1.0", 0 },            // a non-numeric part is 0
    VersionPair { "1..2", "1.0.2", 0 },         // an empty part is 0
    VersionPair { "v2.0", "1.0", -1 },          // "v2" is not a number: 0
    VersionPair { "99999999999999999999999.0", "1.0", 1 },  // huge parts do not overflow
    VersionPair { "2.0.0", "1.9.9", 1 }));
// clang-format on

struct UpdateCase
{
    const char* description;
    bool present;
    bool underOldName;
    const char* installedVersion;
    const char* catalogVersion;
    bool expected;
};

class UpdateAvailableRule : public ::testing::TestWithParam<UpdateCase>
{};

TEST_P (UpdateAvailableRule, OnlyForPresentProductsThatAreOlderOrUnderAnOldName)
{
    const auto& c = GetParam();
    const auto product = LocalTestProducts::plugin ("aurora", "Aurora.vst3", c.catalogVersion);
    const InstalledProduct installed { c.present, c.underOldName, c.installedVersion };

    EXPECT_EQ (updateAvailable (product, installed), c.expected) << c.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, UpdateAvailableRule, ::testing::Values (
    UpdateCase { "not present", false, false, "", "2.0.0", false },
    UpdateCase { "not present, even with an old version", false, false, "1.0.0", "2.0.0", false },
    UpdateCase { "same version", true, false, "1.2.0", "1.2.0", false },
    UpdateCase { "1.2 is 1.2.0", true, false, "1.2", "1.2.0", false },
    UpdateCase { "1.2 is below 1.10", true, false, "1.2", "1.10", true },
    UpdateCase { "installed newer than the catalog", true, false, "2.0.0", "1.9.0", false },
    UpdateCase { "unknown version, catalog above 0", true, false, "", "0.0.1", true },
    UpdateCase { "unknown version, catalog 0.0.0", true, false, "", "0.0.0", false },
    UpdateCase { "under an old name, same version", true, true, "2.0.0", "2.0.0", true },
    UpdateCase { "under an old name, newer version", true, true, "3.0.0", "2.0.0", true }));
// clang-format on
}  // namespace
