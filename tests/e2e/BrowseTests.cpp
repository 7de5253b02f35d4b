// The Hub as a user meets it: started against the maker server, driven through its
// command port. Every assertion prints the Hub's state report, so a failure explains itself.

#include "e2e/HubSession.h"
#include "support/JsonObject.h"

#include <gtest/gtest.h>

namespace
{
class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<HubSession>();
        ASSERT_TRUE (session->isReady()) << "the Hub didn't answer on its command port\n"
                                         << session->hubLog();
    }

    /** Sends a command and expects the reply to contain `expected`. */
    void expectReply (const juce::String& line, const juce::String& expected)
    {
        const auto reply = session->command (line);
        EXPECT_TRUE (reply.contains (expected)) << line << "\n  replied: " << reply << "\n  expected: " << expected
                                                << "\n--- state ---\n"
                                                << session->state();
    }

    std::unique_ptr<HubSession> session;
};
}

TEST_F (EndToEnd, BrowsingTheStore)
{
    // After start: the signed catalog from the maker server, nothing installed.
    const auto start = session->state();
    EXPECT_TRUE (start.contains ("status: 24 VORN AUDIO products")) << start;
    EXPECT_TRUE (start.contains (session->server().catalogUrl() + " (signed)")) << start;
    EXPECT_TRUE (start.contains ("installed: 0 of 24")) << start;

    // Tabs with their counts; the Studio card is not an instrument.
    expectReply ("list", "[Effects  10]");
    expectReply ("click Instruments  10", "clicked \"Instruments  10\" @ toolbar");
    const auto instruments = session->command ("list");
    EXPECT_TRUE (instruments.contains ("corvale-one:")) << instruments;
    EXPECT_FALSE (instruments.contains ("penthal-hall:")) << instruments;
    EXPECT_FALSE (instruments.contains ("studio:")) << instruments;

    expectReply ("click Installed  0", "clicked");
    expectReply ("state", "empty grid says: Nothing from VORN AUDIO is on this computer yet.");

    // Search, and what the grid says when nothing matches.
    expectReply ("click All  24", "clicked");
    expectReply ("type search penthal", "typed in search");
    const auto penthal = session->command ("list");
    EXPECT_TRUE (penthal.contains ("penthal-hall:") && ! penthal.contains ("corvale-one:")) << penthal;
    expectReply ("type search zzz", "typed in search");
    expectReply ("state", "Try a family (Corvale, Penthal) or a kind (synth, reverb, drums).");

    // The empty grid's words are reported only while the grid is in view.
    expectReply ("open Corvale One", "opened corvale-one's page");
    expectReply ("state", "empty grid says: (cards shown)");
    expectReply ("profile", "the profile is open");
    expectReply ("state", "empty grid says: (cards shown)");
    expectReply ("back", "pressed");
    expectReply ("back", "pressed");
    expectReply ("state", "empty grid says: Nothing matches");
    expectReply ("type search \"\"", "typed in search");

    // A product page, stepped with the keys.
    expectReply ("open Corvale One", "opened corvale-one's page");
    expectReply ("key right", "pressed right");
    expectReply ("state", "view: the page of corvale-poly");
    expectReply ("key left", "pressed left");
    expectReply ("state", "view: the page of corvale-one");

    // The lightbox, and Escape closing only it.
    expectReply ("enlarge 2", "picture 2 is open full size");
    expectReply ("state", "view: a picture full size");
    expectReply ("enlarge 0", "picture 1 is open full size");  // the picture it opened, not the number asked for
    expectReply ("enlarge 99", "error: no picture 99 to show here");
    expectReply ("key escape", "pressed escape");
    expectReply ("state", "view: the page of corvale-one");
    expectReply ("key escape", "pressed escape");
    expectReply ("state", "view: the store");

    // The profile page, signed out.
    expectReply ("profile", "the profile is open");
    const auto profile = session->command ("list");
    EXPECT_TRUE (profile.contains ("field email")) << profile;
    expectReply ("back", "pressed");

    // REFRESH loads the catalog again and says so.
    expectReply ("click Refresh", "clicked \"Refresh\" @ header");
    expectReply ("wait status products 10", "done waiting");

    // Screenshots land in the test folder's shots folder.
    const auto shot = session->command ("shot grid");
    EXPECT_TRUE (shot.contains (".png")) << shot;
    EXPECT_GT (session->testFolder().getChildFile ("shots").getNumberOfChildFiles (juce::File::findFiles, "*.png"), 0);
}

TEST_F (EndToEnd, ACatalogTheServerRefusesEmptiesTheGrid)
{
    ASSERT_TRUE (session->server().control ("status", jsonObject ({ { "path", "/hub/catalog.json" }, { "status", 404 } })));
    expectReply ("click Refresh", "clicked");
    expectReply ("wait status reach 20", "done waiting");
    const auto unreachable = session->state();
    EXPECT_TRUE (unreachable.contains ("status: Couldn't reach the VORN AUDIO catalog. Check the internet connection  [error]")) << unreachable;
    EXPECT_TRUE (unreachable.contains ("installed: 0 of 0")) << unreachable;
    EXPECT_FALSE (session->command ("list").contains ("corvale-one:"));

    ASSERT_TRUE (session->server().control ("reset"));
    ASSERT_TRUE (session->server().control ("signature", jsonObject ({ { "mode", "forged" } })));
    expectReply ("click Refresh", "clicked");
    expectReply ("wait status signature 20", "done waiting");
    expectReply ("state", "The catalog didn't come from VORN AUDIO (its signature doesn't match), so nothing was loaded");

    ASSERT_TRUE (session->server().control ("reset"));
    expectReply ("click Refresh", "clicked");
    expectReply ("wait status products 20", "done waiting");
    expectReply ("state", "installed: 0 of 24");
}

TEST_F (EndToEnd, TheCommandPortAnswersEveryLine)
{
    expectReply ("frobnicate now", "error: unknown command 'frobnicate'");
    expectReply ("", "COMMANDS  state | list");
    expectReply ("click \"Nothing Like This", "error: no button");
    expectReply ("open no-such-product", "error: no product no-such-product");
    expectReply ("window 100 100", "the Hub is 820 x 560");
    expectReply ("state", "window: 820 x 560");

    // A line sent in two pieces is one command.
    juce::StreamingSocket socket;
    ASSERT_TRUE (socket.connect ("127.0.0.1", session->getPort(), 2000));
    socket.write ("sta", 3);
    juce::Thread::sleep (300);
    socket.write ("te\n", 3);
    juce::MemoryOutputStream reply;
    char buffer[4096];
    for (int read; socket.waitUntilReady (true, 5000) > 0 && (read = socket.read (buffer, sizeof (buffer), false)) > 0;)
        reply.write (buffer, (size_t) read);
    EXPECT_TRUE (reply.toString().contains ("catalog:")) << reply.toString();
}
