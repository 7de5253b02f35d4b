#include "hub/ShopConnection.h"

#include "shop/SessionFile.h"

namespace
{
constexpr int runningCallTimeoutMs = 30000;

/** True when session.bin would hold something else for `after` than for `before`. */
bool keptPartsDiffer (const Shop::Session& before, const Shop::Session& after)
{
    return before.id != after.id || before.name != after.name || before.email != after.email
        || before.refreshToken != after.refreshToken;
}
}

/** Posts a call's second half to the message thread exactly once: with true once the work
    has run, with false when the call is destroyed without running (dropped from the queue). */
class ShopConnection::Completion
{
public:
    Completion (Done doneToRun, juce::WeakReference<ShopConnection> owner) : done (std::move (doneToRun)), connection (owner) {}
    ~Completion() { post (false); }

    void post (bool workRan)
    {
        if (std::exchange (isPosted, true) || ! done)
            return;
        juce::MessageManager::callAsync ([owner = connection, toRun = std::move (done), workRan] {
            if (owner != nullptr)
                toRun (workRan);
        });
    }

private:
    Done done;
    juce::WeakReference<ShopConnection> connection;
    bool isPosted = false;
};

ShopConnection::ShopConnection (const juce::File& folder)
    : dataFolder (folder),
      pool (juce::ThreadPoolOptions {}.withThreadName ("Pool").withNumberOfThreads (1))
{
}

ShopConnection::~ShopConnection()
{
    stop (runningCallTimeoutMs);
    masterReference.clear();
}

void ShopConnection::useAddresses (const Shop::Addresses& addresses)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // Only this thread replaces the client, so looking at it here needs no lock.
    if (client != nullptr && client->uses (addresses))
        return;

    pool.removeAllJobs (true, 0);
    auto replacement = std::make_shared<Shop::Client> (addresses);
    const juce::ScopedLock lock (shopLock);
    client = std::move (replacement);
}

void ShopConnection::call (Work work, Done done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto completion = std::make_shared<Completion> (std::move (done), this);
    pool.addJob ([this, work = std::move (work), completion] { completion->post (runInTurn (work)); });
}

bool ShopConnection::runInTurn (const Work& work)
{
    const juce::ScopedLock turn (turnLock);

    std::shared_ptr<Shop::Client> current;
    Shop::Session working;
    juce::uint64 generation = 0;
    {
        const juce::ScopedLock lock (shopLock);
        current = client;
        working = session;
        generation = sessionGeneration;
    }

    if (current == nullptr)
        return false;

    const auto before = working;
    work (*current, working);

    // A sign-out (or a restored session) while the call ran wins over what it brought back.
    const juce::ScopedLock lock (shopLock);
    if (generation == sessionGeneration)
    {
        session = working;
        if (keptPartsDiffer (before, working))
            Shop::SessionFile::save (session, dataFolder);  // deletes the file when signed out
    }
    return true;
}

Shop::Session ShopConnection::restore()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto loaded = Shop::SessionFile::load (dataFolder);
    if (loaded.isSignedIn())
    {
        const juce::ScopedLock lock (shopLock);
        session = loaded;
        ++sessionGeneration;
    }
    return loaded;
}

void ShopConnection::signOut()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock lock (shopLock);
    session.clear();
    ++sessionGeneration;
    Shop::SessionFile::forget (dataFolder);
}

ShopConnection::PackageAccess ShopConnection::packageAccess (const juce::String& shopReference,
                                                             const std::function<bool()>& shouldStop)
{
    PackageAccess access;
    runInTurn ([&access, &shopReference] (Shop::Client& shop, Shop::Session& signedIn) {
        const auto header = shop.authorization (signedIn);
        if (header.isNotEmpty())
            access = { shop.resolve (shopReference), header, {} };
    });
    if (access.header.isNotEmpty())
        access.facts = Shop::Client::packageFacts (access.url, access.header, shouldStop);
    return access;
}

void ShopConnection::stop (int timeoutMs)
{
    pool.removeAllJobs (true, timeoutMs);
}
