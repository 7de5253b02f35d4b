/*
 * Follows a command line from the raw bytes off the socket to its meaning. CommandServer turns
 * bytes into text, PortCommand splits the text into a word, the rest and tokens, and WaitRequest
 * reads a parsed "wait" command and decides from a HubState whether the wait is over. The tests
 * are tables of lines with the expected parts, mostly about odd input such as half-open quotes,
 * numbers out of range and broken UTF-8.
 */
#include "commandport/CommandServer.h"
#include "commandport/PortCommand.h"
#include "commandport/WaitRequest.h"

#include <gtest/gtest.h>

namespace
{
std::string str (const juce::String& text) { return text.toStdString(); }
}

TEST (PortCommand, SplitsLinesIntoWordRestAndTokens)
{
    struct Case
    {
        const char* line;
        const char* word;
        const char* rest;
        std::vector<std::string> tokens;
    };
    // The word is put in lower case, but the rest and the tokens keep their case and their quotes.
    // In the second row the outer blanks go while the double blanks inside the rest stay, and the
    // tokens treat a run of blanks as one gap.
    const Case cases[] = {
        { "STATE", "state", "", { "STATE" } },
        { "  click   Install all  @  toolbar ", "click", "Install all  @  toolbar", { "click", "Install", "all", "@", "toolbar" } },
        { "type search \"two words\" more", "type", "search \"two words\" more", { "type", "search", "\"two words\"", "more" } },
        // An unclosed quote runs to the end of the line and keeps its quote.
        { "type email \"half open", "type", "email \"half open", { "type", "email", "\"half open" } },
        // Quotes in the middle of a token keep the token whole.
        { "open ab\"c d\"e", "open", "ab\"c d\"e", { "open", "ab\"c d\"e" } },
        { "", "", "", {} },
        { "   ", "", "", {} },
        { "\"\"", "\"\"", "", { "\"\"" } },
    };

    for (const auto& c : cases)
    {
        const auto command = PortCommand::parse (c.line);
        EXPECT_EQ (str (command.word), c.word) << c.line;
        EXPECT_EQ (str (command.rest), c.rest) << c.line;
        std::vector<std::string> tokens;
        for (const auto& token : command.tokens)
            tokens.push_back (str (token));
        EXPECT_EQ (tokens, c.tokens) << c.line;
    }
}

TEST (PortCommand, RemovesOnlyAWholePairOfQuotes)
{
    struct Case
    {
        const char* token;
        const char* value;
    };
    // A single quote character is both the first and the last of its text, yet it isn't a pair and
    // must stay. Two of them are a pair around nothing and give an empty text.
    for (const auto& c : { Case { "\"Marlow Keys\"", "Marlow Keys" }, Case { "\"half", "\"half" }, Case { "half\"", "half\"" },
                           Case { "\"", "\"" }, Case { "\"\"", "" }, Case { "'single'", "'single'" }, Case { "plain", "plain" } })
        EXPECT_EQ (str (PortCommand::unquote (c.token)), c.value) << c.token;
}

TEST (PortCommand, ScrollTopsAndWindowSizes)
{
    struct Scroll
    {
        const char* where;
        int top;
        int expected;
    };
    // "down" and "up" move by three quarters of the third argument, in whole numbers: 401 * 3 / 4
    // is 300, so "down" from 100 gives 400. "up" from 100 would go below zero and stops at 0.
    // Other words are read as a number, so "250" is a position, and "sideways" counts as 0.
    for (const auto& c : { Scroll { "top", 500, 0 }, Scroll { "bottom", 0, 3000 }, Scroll { "down", 100, 100 + 401 * 3 / 4 },
                           Scroll { "up", 100, 0 }, Scroll { "up", 1000, 1000 - 300 }, Scroll { "250", 0, 250 },
                           Scroll { "-40", 0, 0 }, Scroll { "sideways", 700, 0 } })
        EXPECT_EQ (PortCommand::scrollTop (c.where, c.top, std::string (c.where) == "down" ? 401 : 400, 3000), c.expected) << c.where << " from " << c.top;

    struct Size
    {
        const char* width;
        const char* height;
        int expectedWidth;
        int expectedHeight;
    };
    // Each side is clamped on its own, the width to 820 up to 3000 and the height to 560 up to
    // 2000. Text that isn't a number ends at the lower limit.
    for (const auto& c : { Size { "100", "100", 820, 560 }, Size { "1000", "700", 1000, 700 }, Size { "9999", "9999", 3000, 2000 },
                           Size { "wide", "", 820, 560 } })
    {
        const auto size = PortCommand::windowSize (c.width, c.height);
        EXPECT_EQ (size, juce::Point<int> (c.expectedWidth, c.expectedHeight)) << c.width << " x " << c.height;
    }
}

TEST (WaitRequest, ReadsKindArgumentAndSeconds)
{
    struct Case
    {
        const char* line;
        const char* kind;
        const char* argument;
        double seconds;
    };
    // The third token is either the argument or the time, depending on whether it reads as a
    // non-zero number. Times are held between 1 and 600 seconds, with 60 when none is given. A
    // negative number is used up as a time, so it isn't the argument, but it gives the default 60
    // and not the lower limit of 1.
    const Case cases[] = {
        { "wait idle 5", "idle", "", 5.0 },
        { "wait installed marlow", "installed", "marlow", 60.0 },
        { "wait installed \"Marlow Keys\" 30", "installed", "Marlow Keys", 30.0 },
        { "wait status 5", "status", "", 5.0 },  // three tokens, the third a number: the time
        { "wait status ready", "status", "ready", 60.0 },
        { "wait status 0", "status", "0", 60.0 },  // zero is not a time
        { "wait IDLE 0.2", "idle", "", 1.0 },      // clamped to at least a second
        { "wait idle 100000", "idle", "", 600.0 },
        { "wait idle -3", "idle", "", 60.0 },  // any non-zero number in third place is a time
        { "wait", "", "", 60.0 },
    };
    for (const auto& c : cases)
    {
        const auto request = WaitRequest::fromCommand (PortCommand::parse (c.line));
        EXPECT_EQ (str (request.kind), c.kind) << c.line;
        EXPECT_EQ (str (request.argument), c.argument) << c.line;
        EXPECT_DOUBLE_EQ (request.seconds, c.seconds) << c.line;
    }
}

TEST (WaitRequest, HoldsOnlyInTheStateAskedFor)
{
    // The other states are copies of this one with one thing changed, so a different answer to the
    // same line comes from that change alone.
    HubState quiet;
    quiet.statusText = "25 products, 2 installed";
    quiet.products = { { "marlow", "Marlow Keys", true, "1.2.0" }, { "ostra", "Ostra", false, {} } };

    auto busy = quiet;
    busy.isJobWorking = true;

    auto buying = quiet;
    buying.isPurchaseWaiting = true;

    auto signedInWithoutCredits = quiet;
    signedInWithoutCredits.accountEmail = "ann@example.com";
    auto signedIn = signedInWithoutCredits;
    signedIn.areCreditsKnown = true;

    struct Case
    {
        const char* line;
        const HubState* state;
        bool holds;
    };
    // "idle" needs both no job and no purchase, while "purchase" looks at the purchase alone and
    // holds during a job. "installed" also waits for the job to end: marlow is marked as installed
    // in the busy state too, yet the wait goes on. "signed-in" isn't over until the credits are
    // known. An unknown kind, or none, holds at once even when busy.
    const Case cases[] = {
        { "wait idle", &quiet, true },
        { "wait idle", &busy, false },
        { "wait idle", &buying, false },
        { "wait purchase", &buying, false },
        { "wait purchase", &busy, true },
        { "wait signed-in", &quiet, false },
        { "wait signed-in", &signedInWithoutCredits, false },
        { "wait signed-in", &signedIn, true },
        { "wait installed marlow", &quiet, true },
        { "wait installed \"MARLOW KEYS\"", &quiet, true },
        { "wait installed marlow", &busy, false },
        { "wait installed ostra", &quiet, false },
        { "wait installed nothing", &quiet, false },
        { "wait status 2 INSTALLED", &quiet, true },
        { "wait status failed 3", &quiet, false },
        { "wait status", &quiet, true },
        { "wait status 4", &quiet, true },
        { "wait sunrise", &busy, true },
        { "wait", &busy, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WaitRequest::fromCommand (PortCommand::parse (c.line)).holdsFor (*c.state), c.holds) << c.line;
}

TEST (WaitRequest, RepliesCarryTheKindTheSecondsAndTheReport)
{
    const auto request = WaitRequest::fromCommand (PortCommand::parse ("wait idle 5"));
    EXPECT_EQ (request.doneReply ("view: x"), "done waiting (idle)\nview: x");
    // The seconds are put into text by juce::String here as well, so the test doesn't fix how 5.0
    // is written.
    EXPECT_EQ (request.timeoutReply ("view: x"), "error: still waiting for idle after " + juce::String (5.0) + " s\nview: x");
}

TEST (CommandServer, DecodesOnlyValidUtf8)
{
    const std::string valid = "type search Zo\xc3\xab";
    EXPECT_EQ (CommandServer::decode (valid.data(), valid.size()), juce::String::fromUTF8 (valid.c_str()));

    const std::string broken = "open \xff\xfe x \xc3";  // stray bytes and a letter cut in half
    // Each byte that can't be decoded becomes one question mark: two for the stray pair and one
    // for the half letter at the end.
    EXPECT_EQ (str (CommandServer::decode (broken.data(), broken.size())), "open ?? x ?");
    // A null pointer with length zero is allowed and gives an empty text.
    EXPECT_TRUE (CommandServer::decode (nullptr, 0).isEmpty());

    // A lead byte before a space: the framework's check took the space for the rest of the
    // letter, and splitting the line there left a token that is read past its end.
    const std::string cut = "clic\xd0 \"Install all\" @ toolbar";
    const auto line = CommandServer::decode (cut.data(), cut.size());
    EXPECT_EQ (str (line), "clic? \"Install all\" @ toolbar");
    const auto command = PortCommand::parse (line);
    // The bad byte alone is replaced and the blank after it survives, so the line still splits
    // there into the word and the rest.
    EXPECT_EQ (str (command.word), "clic?");
    EXPECT_EQ (str (command.rest), "\"Install all\" @ toolbar");
}

TEST (CommandServer, AConnectionClosedBeforeSendingReadsAsAnEmptyLine)
{
    // Port probes connect and hang up at once. Nothing received used to reach memchr as a
    // null pointer, which the undefined-behaviour checker stops.
    juce::StreamingSocket listener;
    // Port 0 lets the system pick a free one, which getBoundPort() then reports, so runs side by
    // side don't collide.
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));

    juce::StreamingSocket client;
    // One thread can play both sides, because the system completes the connection for a listening
    // socket before it is accepted.
    ASSERT_TRUE (client.connect ("127.0.0.1", listener.getBoundPort(), 2000));
    std::unique_ptr<juce::StreamingSocket> accepted (listener.waitForNextConnection());
    ASSERT_NE (accepted, nullptr);
    // The client has to hang up before the read, so that readLine meets the end of the connection
    // with nothing received.
    client.close();

    EXPECT_TRUE (CommandServer::readLine (*accepted).isEmpty());
}
