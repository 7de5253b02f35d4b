#pragma once

#include "shop/Session.h"
#include "shop/ShopClient.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** The Hub's side of the shop: the client for the chosen addresses and the signed-in
    session, both guarded by one lock, and the network thread "Pool" that runs every shop
    and AI call in the order they were asked for. A call's second half runs on the message
    thread afterwards, and only while this connection still exists. Whenever a call leaves
    the session with a new refresh token (a sign-in, or a refresh that rotated it),
    session.bin is written at once, still under the lock. */
class ShopConnection final
{
public:
    /** @param dataFolder  where session.bin and its key live */
    explicit ShopConnection (const juce::File& dataFolder);
    ~ShopConnection();

    /** Points the client at these addresses. When they change, the calls still queued are
        dropped and a running one is waited for (up to 30 s) before the client is replaced.
        Message thread. */
    void useAddresses (const Shop::Addresses& addresses);

    /** Runs `work` on the network thread with the client and the session, under the lock
        (skipped while no client exists yet), then `done` on the message thread. Message thread. */
    void call (std::function<void (Shop::Client&, Shop::Session&)> work, std::function<void()> done = {});

    /** The session read from session.bin, adopted when it holds a sign-in. Message thread,
        before the first call. */
    Shop::Session restore();

    /** Forgets the sign-in: the session emptied and session.bin deleted. Message thread. */
    void signOut();

    /** What a shop package download sends: the full address and the authorisation header,
        with the access token renewed first when it is about to run out. Both empty when no
        one is signed in (or the renewal failed). Any thread but the message thread. */
    struct PackageAccess
    {
        juce::String url, header;
    };
    PackageAccess packageAccess (const juce::String& shopReference);

    /** Waits for a running call and drops the queued ones (shut-down). */
    void stop (int timeoutMs);

private:
    const juce::File dataFolder;
    juce::CriticalSection shopLock;  // guards client and session
    std::unique_ptr<Shop::Client> client;
    Shop::Session session;
    juce::ThreadPool pool;

    void saveIfRenewed (const juce::String& refreshTokenBefore);

    JUCE_DECLARE_WEAK_REFERENCEABLE (ShopConnection)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShopConnection)
};
