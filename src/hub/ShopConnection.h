#pragma once

#include "shop/Session.h"
#include "shop/ShopClient.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** The Hub's side of the shop: the client for the chosen addresses, the signed-in session
    and the network thread "Pool" that runs every shop and AI call in the order they were
    asked for. A call's second half runs on the message thread afterwards, always, and only
    while this connection still exists.

    The message thread never waits for the network: a call works on its own copy of the
    session, and the shop lock guards only the short moves of session data in and out of
    it. Calls and package access (the install worker's, the Hub update's) take turns through
    a second lock, held only for the call or the token and never for a download, so two
    token renewals never race each other with the same refresh token. Whenever a
    call changes what session.bin keeps (a sign-in, a renewal, a sign-in that ran out),
    the file is written at once, or deleted when the session no longer holds a sign-in. */
class ShopConnection final
{
public:
    /** @param dataFolder  where session.bin and its key live */
    explicit ShopConnection (const juce::File& dataFolder);
    ~ShopConnection();

    using Work = std::function<void (Shop::Client&, Shop::Session&)>;

    /** A call's second half. `workRan` is false when the work never ran: there was no
        client yet, or the call was still queued when the addresses changed. The flows then
        end what they started with a failure (see notFinishedText). */
    using Done = std::function<void (bool workRan)>;

    /** What a flow tells the user when its call never reached the shop. */
    static constexpr const char* notFinishedText = "That stopped before the shop answered. Try again";

    /** Points the client at these addresses. When they change, the calls still queued are
        dropped (their second halves run with false) and the new client takes the next
        call; a call already running ends with the old one. Never waits. Message thread. */
    void useAddresses (const Shop::Addresses& addresses);

    /** Runs `work` on the network thread with the client and the session, then `done` on
        the message thread. Message thread. */
    void call (Work work, Done done = {});

    /** The session read from session.bin, adopted when it holds a sign-in. Message thread,
        before the first call. */
    Shop::Session restore();

    /** Forgets the sign-in: the session emptied and session.bin deleted. A call running
        meanwhile cannot bring it back. Message thread. */
    void signOut();

    /** What a shop package download sends: the full address and the authorisation header,
        with the access token renewed first when it is about to run out, and what the shop
        says of the package (its digest and size, checked like the catalog's). All empty
        when no one is signed in (or the renewal failed). Only the token takes the turn; the
        shop is asked about the package after it, until `shouldStop` says so. Any thread but
        the message thread. */
    struct PackageAccess
    {
        juce::String url, header;
        Shop::PackageFacts facts;
    };
    PackageAccess packageAccess (const juce::String& shopReference, const std::function<bool()>& shouldStop = {});

    /** Waits for a running call and drops the queued ones (shut-down). */
    void stop (int timeoutMs);

private:
    class Completion;

    const juce::File dataFolder;
    juce::CriticalSection turnLock;  // held for a whole call: one user of the tokens at a time
    juce::CriticalSection shopLock;  // guards client, session and sessionGeneration; held briefly
    std::shared_ptr<Shop::Client> client;  // replaced on the message thread only
    Shop::Session session;
    juce::uint64 sessionGeneration = 0;  // moves on when the session is replaced outside a call
    juce::ThreadPool pool;

    /** Runs `work` on a copy of the session, in turn, and keeps the changed copy unless the
        session was replaced meanwhile. False when there was no client to run it with. */
    bool runInTurn (const Work& work);

    JUCE_DECLARE_WEAK_REFERENCEABLE (ShopConnection)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShopConnection)
};
