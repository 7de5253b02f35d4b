#include "hub/ShopConnection.h"

#include "shop/SessionFile.h"

namespace
{
constexpr int runningCallTimeoutMs = 30000;
}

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
    {
        const juce::ScopedLock lock (shopLock);
        if (client != nullptr && client->uses (addresses))
            return;
    }

    // A call still running holds the old client: let it end before swapping.
    pool.removeAllJobs (true, runningCallTimeoutMs);
    const juce::ScopedLock lock (shopLock);
    client = std::make_unique<Shop::Client> (addresses);
}

void ShopConnection::call (std::function<void (Shop::Client&, Shop::Session&)> work, std::function<void()> done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    pool.addJob ([this, work = std::move (work), done = std::move (done), weak = juce::WeakReference<ShopConnection> (this)] {
        {
            const juce::ScopedLock lock (shopLock);
            if (client != nullptr)
            {
                const auto refreshTokenBefore = session.refreshToken;
                work (*client, session);
                saveIfRenewed (refreshTokenBefore);
            }
        }

        if (done)
            juce::MessageManager::callAsync ([weak, done] {
                if (weak != nullptr)
                    done();
            });
    });
}

Shop::Session ShopConnection::restore()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto loaded = Shop::SessionFile::load (dataFolder);
    if (loaded.isSignedIn())
    {
        const juce::ScopedLock lock (shopLock);
        session = loaded;
    }
    return loaded;
}

void ShopConnection::signOut()
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock lock (shopLock);
        session.clear();
    }
    Shop::SessionFile::forget (dataFolder);
}

ShopConnection::PackageAccess ShopConnection::packageAccess (const juce::String& shopReference)
{
    const juce::ScopedLock lock (shopLock);
    if (client == nullptr)
        return {};

    const auto refreshTokenBefore = session.refreshToken;
    const auto header = client->authorization (session);
    saveIfRenewed (refreshTokenBefore);
    if (header.isEmpty())
        return {};
    return { client->resolve (shopReference), header };
}

void ShopConnection::stop (int timeoutMs)
{
    pool.removeAllJobs (true, timeoutMs);
}

void ShopConnection::saveIfRenewed (const juce::String& refreshTokenBefore)
{
    // An emptied session (a refresh the shop refused) leaves the file as it was: the next
    // sign-in replaces it, a sign-out deletes it.
    if (session.refreshToken.isNotEmpty() && session.refreshToken != refreshTokenBefore)
        Shop::SessionFile::save (session, dataFolder);
}
