/*
 * Checks how elevationResultOf turns the way pkexec ended into an outcome and a text for the user.
 * A table of cases feeds one parameterized test, which derives the expected text from the expected
 * outcome, so a row states just the outcome. In the table, exit code 127 is the one code whose
 * outcome depends on the error output as well.
 */
#include "install/apply/ElevationResult.h"

#include <gtest/gtest.h>

namespace
{
using Outcome = ElevationResult::Outcome;

// One way pkexec can end. With wasStarted false the exit code says nothing: the row with false and
// 0 expects couldNotStart, while true and 0 expects ran.
struct ElevationCase
{
    bool wasStarted;
    int exitCode;
    const char* errorOutput;
    Outcome outcome;
};

class PkexecExit : public ::testing::TestWithParam<ElevationCase>
{};

TEST_P (PkexecExit, MapsToWhatTheUserIsTold)
{
    const auto& c = GetParam();
    const auto result = elevationResultOf (c.wasStarted, c.exitCode, c.errorOutput);

    // The rows have no names, so the exit code and error output in the message tell which one
    // failed.
    EXPECT_EQ (result.outcome, c.outcome) << c.exitCode << " " << c.errorOutput;

    // An outcome of ran has an empty text even for exit code 1.
    const char* expectedText = c.outcome == Outcome::ran      ? ""
                             : c.outcome == Outcome::declined ? "The system didn't get permission to install. Nothing was changed"
                                                              : "The installer couldn't start";
    EXPECT_EQ (result.error, expectedText) << c.exitCode << " " << c.errorOutput;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (ElevationResult, PkexecExit, ::testing::Values (
    ElevationCase { true, 0, "", Outcome::ran },
    ElevationCase { true, 1, "", Outcome::ran },                      // the step ran; its result file names the failure
    ElevationCase { true, 126, "", Outcome::declined },               // the dialog was dismissed
    ElevationCase { true, 127, "Error executing command as another user: Not authorized\n", Outcome::declined },
    ElevationCase { true, 127, "Error executing command as another user: Request dismissed\n", Outcome::declined },
    ElevationCase { true, 127, "Error getting authority: Error initializing authority: Could not connect: No such file or directory\n",
                    Outcome::couldNotStart },                         // no polkit: nobody could be asked
    ElevationCase { true, 127, "", Outcome::couldNotStart },          // 127 alone is any pkexec error
    ElevationCase { true, 127, "pkexec must be setuid root\n", Outcome::couldNotStart },
    ElevationCase { false, 0, "", Outcome::couldNotStart },           // pkexec missing or not startable
    ElevationCase { true, 2, "", Outcome::couldNotStart },
    ElevationCase { true, -1, "", Outcome::couldNotStart }));         // killed by a signal
// clang-format on
}
