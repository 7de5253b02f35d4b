#include "hub/ShopConnection.h"

#include "shop/SessionFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace
{
/** A connection whose calls are made up here: what a call does to the session stands in
    for the shop's replies, so the rules of the connection itself show. */
struct Connection
{
    TempFolder folder;
    ShopConnection connection { folder.get() };

    Connection() { connection.useAddresses ({ "http://127.0.0.1:9/shop-sim", "http://127.0.0.1:9/ai" }); }
    ~Connection() { connection.stop (30000); }

    /** Queues `work` and gives the flag its second half will set (true or false). */
    std::shared_ptr<std::optional<bool>> queue (ShopConnection::Work work)
    {
        auto outcome = std::make_shared<std::optional<bool>>();
        connection.call (std::move (work), [outcome] (bool workRan) { *outcome = workRan; });
        return outcome;
    }

    /** Runs the message loop until every outcome is known (about ten seconds at most). */
    static bool settle (std::initializer_list<std::shared_ptr<std::optional<bool>>> outcomes)
    {
        for (int i = 0; i < 1000; ++i)
        {
            if (std::all_of (outcomes.begin(), outcomes.end(), [] (auto& outcome) { return outcome->has_value(); }))
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        return false;
    }

    bool run (ShopConnection::Work work) { return settle ({ queue (std::move (work)) }); }

    Shop::Session kept() const { return Shop::SessionFile::load (folder.get()); }
};

void signIn (Shop::Session& session)
{
    session.id = "c-1";
    session.name = "Ann";
    session.email = "ann@example.com";
    session.accessToken = "access-1";
    session.refreshToken = "refresh-1";
}
}

TEST (ShopConnection, SessionFileFollowsEveryRenewal)
{
    Connection shop;
    ASSERT_TRUE (shop.run ([] (Shop::Client&, Shop::Session& session) { signIn (session); }));
    EXPECT_EQ (shop.kept().refreshToken, "refresh-1");

    // A renewal that keeps the refresh token but brings the account's new name and email.
    ASSERT_TRUE (shop.run ([] (Shop::Client&, Shop::Session& session) {
        session.setFromReply (juce::JSON::parse (R"({"id": "c-1", "name": "Ann Lee", "email": "ann.lee@example.com",
                                                     "accessToken": "access-2", "refreshToken": "refresh-1"})"),
                              0);
    }));
    EXPECT_EQ (shop.kept().name, "Ann Lee");
    EXPECT_EQ (shop.kept().email, "ann.lee@example.com");

    // A renewal without a refresh token ends the sign-in: the next start must not bring it back.
    ASSERT_TRUE (shop.run ([] (Shop::Client&, Shop::Session& session) {
        session.setFromReply (juce::JSON::parse (R"({"id": "c-1", "name": "Ann Lee", "accessToken": "access-3"})"), 0);
    }));
    EXPECT_FALSE (shop.folder.get().getChildFile (Shop::SessionFile::fileName).exists());
}

TEST (ShopConnection, TheMessageThreadNeverWaitsForACallAndDroppedCallsStillEnd)
{
    Connection shop;
    ASSERT_TRUE (shop.run ([] (Shop::Client&, Shop::Session& session) { signIn (session); }));

    // A call that hangs, as one to a shop that stopped answering does, with two queued behind it.
    juce::WaitableEvent release;
    std::atomic<bool> isRunning { false };
    const auto hanging = shop.queue ([&] (Shop::Client&, Shop::Session& session) {
        isRunning = true;
        release.wait (20000);
        session.refreshToken = "refresh-2";  // a renewal finishing after the sign-out below
    });
    const auto queued = { shop.queue ([] (Shop::Client&, Shop::Session&) {}), shop.queue ([] (Shop::Client&, Shop::Session&) {}) };
    while (! isRunning)
        juce::Thread::sleep (5);

    // Neither of these waits for the hanging call (each would block the test here if it did).
    const auto started = juce::Time::getMillisecondCounter();
    shop.connection.useAddresses ({ "http://127.0.0.1:10/shop-sim", "http://127.0.0.1:10/ai" });
    shop.connection.signOut();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u) << "the window would have frozen";

    for (const auto& outcome : queued)
    {
        ASSERT_TRUE (Connection::settle ({ outcome }));
        EXPECT_FALSE (**outcome) << "a dropped call's second half still runs, told its work never ran";
    }

    release.signal();
    ASSERT_TRUE (Connection::settle ({ hanging }));
    EXPECT_TRUE (**hanging);
    EXPECT_FALSE (shop.kept().isSignedIn()) << "the sign-out holds: the late renewal didn't bring the sign-in back";
    EXPECT_TRUE (shop.connection.packageAccess ("shop:/packages/x.zip").header.isEmpty());
}
