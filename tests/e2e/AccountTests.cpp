/*
 * Drives a real Hub through its commands and checks what it reports about the account: sign-up,
 * restarts, a lost key, a revoked sign-in, and a shop that is unreachable or stalled. Each test
 * starts its own HubSession and must see isReady() before anything else. It then sends a command,
 * waits for a state to hold, and reads single lines of the state report. Where the shop has to
 * misbehave, the test tells the session's server so through control().
 */
#include "e2e/HubSession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// A wait that runs out of time is answered with an error line, so the beginning of the reply is
// enough to tell the two apart.
bool isDone (const juce::String& reply)
{
    return reply.startsWith ("done waiting");
}

// The permission bits alone, without the file type. A file that can't be examined gives -1, which
// no expected mode equals.
int modeOf (const juce::File& file)
{
    struct stat info = {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
}

// A file that can't be loaded counts as not containing the text, so callers must check first that
// it exists.
bool fileContains (const juce::File& file, const juce::String& text)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString().contains (text);
}
}

TEST (EndToEndAccount, AnAccountIsMadeKeptAcrossRestartsAndLockedToThisUser)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const juce::String email { "ann@example.com" };

    // The second argument makes this a test account, which the account line then says; the stall
    // test signs up without it and sees the bare address.
    ASSERT_TRUE (isDone (session.signUp (email, true))) << session.report();
    EXPECT_EQ (session.stateLine ("account"), email + " (a test account)");
    EXPECT_EQ (session.stateLine ("credits"), "0");
    EXPECT_EQ (session.stateLine ("status"), "Welcome to VORN AUDIO: your account is made and you're signed in");

    // What keeps the sign-in is private to this user and holds no secret in the clear.
    const auto sessionFile = session.testFolder().getChildFile ("session.bin");
    ASSERT_TRUE (sessionFile.existsAsFile());
    EXPECT_EQ (modeOf (sessionFile), 0600);
    EXPECT_EQ (modeOf (session.testFolder().getChildFile ("hub.key")), 0600);
    EXPECT_FALSE (fileContains (sessionFile, email));
    EXPECT_FALSE (fileContains (sessionFile, HubSession::password()));

    // No sign-in is sent after this restart, so being signed in can only come from what was kept
    // in the test folder.
    ASSERT_TRUE (session.restartHub());
    EXPECT_TRUE (isDone (session.command ("wait signed-in 30"))) << session.report();
    EXPECT_EQ (session.stateLine ("account"), email + " (a test account)") << "the kept sign-in is used at the next start";

    // Another user's key (or a lost one) opens nothing: the Hub starts signed out.
    const auto key = session.testFolder().getChildFile ("hub.key");
    // Only the key's content changes: it stays in the same place and gets mode 0600 again, so the
    // Hub meets a wrong key and not a missing or open one.
    juce::MemoryBlock otherKey (32);
    juce::Random::getSystemRandom().fillBitsRandomly (otherKey.getData(), otherKey.getSize());
    ASSERT_TRUE (key.replaceWithData (otherKey.getData(), otherKey.getSize()));
    ::chmod (key.getFullPathName().toRawUTF8(), 0600);
    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    // Waits for the product status, since a wait for signed-in could never end well here.
    EXPECT_TRUE (isDone (session.command ("wait status products 30")));
    EXPECT_EQ (session.stateLine ("account"), "a guest") << session.report();

    // A wrong password signs nobody in; the right one does.
    EXPECT_FALSE (isDone (session.signIn (email, "not my password", 3)));
    EXPECT_EQ (session.stateLine ("account"), "a guest");
    EXPECT_TRUE (isDone (session.signIn (email, HubSession::password()))) << session.report();

    EXPECT_FALSE (session.hubLog().contains (HubSession::password())) << "nothing secret in the Hub's output";
}

TEST (EndToEndAccount, ARevokedSignInEndsWithItsOwnWords)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    // Tokens in their last minute are renewed before each call, so the next call asks.
    ASSERT_TRUE (session.server().control ("token-lifetime", juce::JSON::parse (R"({"seconds": 30})")));
    ASSERT_TRUE (isDone (session.signUp ("bo@example.com"))) << session.report();

    ASSERT_TRUE (session.server().control ("revoke", juce::JSON::parse (R"({"email": "bo@example.com"})")));
    // The refresh makes the Hub call the shop, and the renewal before that call is where the
    // revoked sign-in comes to light.
    session.command ("click Refresh @ header");
    EXPECT_TRUE (isDone (session.command ("wait status again 20"))) << session.report();
    EXPECT_EQ (session.stateLine ("status"), "Sign in again: the Hub's sign-in had run out");
    EXPECT_EQ (session.stateLine ("account"), "a guest");
}

TEST (EndToEndAccount, AShopThatCannotBeReachedIsSaidSoAndNothingElseBreaks)
{
    HubSession::Options options;
    // Only the shop's address is replaced. The other options keep their defaults, so the free
    // plugin at the end can still be fetched and installed.
    options.shop = "http://127.0.0.1:9/shop-sim";
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    EXPECT_TRUE (isDone (session.command ("wait status reach 30"))) << session.report();
    EXPECT_EQ (session.stateLine ("status"), "Couldn't reach the VORN AUDIO shop. Check the internet connection  [error]");
    EXPECT_EQ (session.stateLine ("shop"),
               "http://127.0.0.1:9/shop-sim (not reached: Couldn't reach the VORN AUDIO shop. Check the internet connection)");

    EXPECT_FALSE (isDone (session.signIn ("ann@example.com", HubSession::password(), 3)));
    EXPECT_EQ (session.stateLine ("account"), "a guest");
    EXPECT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << "free plugins need no shop";
    EXPECT_TRUE (isDone (session.command ("wait installed corvale-one 60"))) << session.report();
}

TEST (EndToEndAccount, AStalledShopLeavesTheWindowAnswering)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (isDone (session.signUp ("cy@example.com"))) << session.report();

    // The 15 seconds must outlast the half-second pause and the 10 seconds of measuring below, or
    // the last samples would be taken with the shop answering again.
    ASSERT_TRUE (session.server().control ("stall", juce::JSON::parse (R"({"path": "/shop-sim/*", "seconds": 15})")));
    session.command ("click Refresh @ header");  // the shop refresh that follows hangs

    // A second REFRESH while that call hangs: the catalog load chooses the shop's address
    // again, and a message thread waiting on the call would hold every command from here on.
    juce::Thread::sleep (500);
    EXPECT_TRUE (session.command ("click Refresh @ header").startsWith ("clicked")) << session.report();

    juce::uint32 slowest = 0;
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (juce::Time::getMillisecondCounter() < end)
    {
        const auto started = juce::Time::getMillisecondCounter();
        // Each report is a full round trip through the Hub, so its time shows how long the window
        // was held up. The slowest counts, as an average would hide a single freeze.
        ASSERT_TRUE (session.state().contains ("window:"));
        slowest = std::max (slowest, juce::Time::getMillisecondCounter() - started);
        juce::Thread::sleep (250);
    }
    EXPECT_LT (slowest, 1000u) << "the longest wait for the state report, in ms";
    // A shop that is slow must not be taken for one that refuses the sign-in.
    EXPECT_EQ (session.stateLine ("account"), "cy@example.com");
}
