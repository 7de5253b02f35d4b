/*
 * Puts whole command lines through CommandLine::tokenize and checks what the other helpers read
 * from the tokens. Tokenizing leaves quote marks in place; the lookups strip them, so expected
 * values carry none. Missing or unusable input falls back to an empty string, port 0 or the
 * windowed mode.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST (CommandLine, SplitsAtWhiteSpaceAndKeepsQuotedRunsWhole)
{
    // Blanks, tabs and CR LF all separate tokens, and the ones at either end leave no empty token
    // behind.
    EXPECT_EQ (CommandLine::tokenize ("  --catalog \"/a b/c.json\"\t--port\r\n9000 "),
               juce::StringArray ({ "--catalog", "\"/a b/c.json\"", "--port", "9000" }));
    EXPECT_EQ (CommandLine::tokenize ("--out x\"y z\"w"), juce::StringArray ({ "--out", "x\"y z\"w" }));
    EXPECT_TRUE (CommandLine::tokenize (" \t\n").isEmpty());
}

TEST (CommandLine, OptionValues)
{
    // "--Port 1" shows that names are matched by case: otherwise "--port" would give "1" below
    // instead of nothing.
    const auto tokens = CommandLine::tokenize ("--shop 'http://s' --catalog \"/a b/c.json\" --Port 1 --port");
    EXPECT_EQ (CommandLine::optionValue (tokens, "--catalog"), "/a b/c.json");
    EXPECT_EQ (CommandLine::optionValue (tokens, "--shop"), "http://s");
    EXPECT_EQ (CommandLine::optionValue (tokens, "--port"), "") << "last token has no value";
    EXPECT_EQ (CommandLine::optionValue (tokens, "--ai"), "");
    EXPECT_EQ (CommandLine::optionValue (CommandLine::tokenize ("--ai x --ai y"), "--ai"), "x") << "the first one counts";
}

TEST (CommandLine, ModesCountOnlyAsTheFirstToken)
{
    using CommandLine::Mode;
    struct Case
    {
        const char* line;
        Mode mode;
    };
    // The third and fourth lines hold a mode word in a later place, where it no longer counts.
    for (auto c : { Case { "--apply \"/tmp/job 1.json\" --test-folders /t", Mode::apply },
                    Case { "--uninstall-hub", Mode::uninstallHub },
                    Case { "--test-folders /t --uninstall-hub", Mode::windowed },
                    Case { "--catalog x --apply job.json", Mode::windowed },
                    Case { "", Mode::windowed } })
        EXPECT_EQ (CommandLine::modeOf (CommandLine::tokenize (c.line)), c.mode) << c.line;

    EXPECT_EQ (CommandLine::applyJobPath (CommandLine::tokenize ("--apply \"/tmp/job 1.json\"")), "/tmp/job 1.json");
    EXPECT_EQ (CommandLine::applyJobPath (CommandLine::tokenize ("--apply")), "");
}

TEST (CommandLine, PortNumbers)
{
    struct Case
    {
        const char* line;
        int port;
    };
    // 0 means no usable port, and a negative number such as -5 becomes 0 too.
    for (auto c : { Case { "--port 9000", 9000 }, Case { "--port abc", 0 }, Case { "--port", 0 },
                    Case { "--port -5", 0 }, Case { "", 0 }, Case { "--port \"8123\"", 8123 } })
        EXPECT_EQ (CommandLine::portOf (CommandLine::tokenize (c.line)), c.port) << c.line;
}
