/*
 * Keeps accounts and refresh tokens in maps behind one mutex. An email key leads to an account id
 * and the id to the account; signUp fills both maps under one lock and no method removes an
 * account, so an id found by email can go straight into at(). Refresh tokens are filed by
 * fingerprint and point back to an account id. Time comes in from the caller, so tokens run out
 * and credits are topped up only when a method is called with a later time.
 */
#include "ShopAccounts.h"

#include "ShopSecrets.h"

juce::String ShopAccounts::signUp (const juce::String& name, const juce::String& email, const juce::String& password,
                                   bool isTester, Profile& made)
{
    {
        // An early answer that spares the slow hash when the email is taken; the emplace further
        // down has the final say.
        const std::lock_guard<std::mutex> guard (lock);
        if (idsByEmail.count (emailKey (email)) > 0)
            return "An account with that email exists already: sign in instead";
    }

    Account account;
    account.password = PasswordHash::make (password);
    account.profile.id = juce::Uuid().toDashedString();
    account.profile.name = name;
    account.profile.email = email;
    account.profile.isTester = isTester;

    const std::lock_guard<std::mutex> guard (lock);
    // Asked again: another sign-up may have taken the email while the password was hashed.
    if (! idsByEmail.emplace (emailKey (email), account.profile.id).second)
        return "An account with that email exists already: sign in instead";
    // The caller's copy is taken first, because the next line moves the account into the map.
    made = account.profile;
    accounts.emplace (account.profile.id, std::move (account));
    return {};
}

bool ShopAccounts::signIn (const juce::String& email, const juce::String& password, Profile& account)
{
    PasswordHash hash = PasswordHash::decoy();
    juce::String accountId;
    {
        const std::lock_guard<std::mutex> guard (lock);
        accountId = idForEmailLocked (email);
        // The hash is copied out, so the slow check below runs without holding the lock.
        if (accountId.isNotEmpty())
            hash = accounts.at (accountId).password;
    }

    // An unknown email costs as much time as a wrong password, so timing tells nobody which emails have accounts.
    const auto matches = hash.matches (password);
    if (! matches || accountId.isEmpty())
        return false;

    // The id is still valid after the gap, and reading the profile only now picks up changes made
    // during the check.
    const std::lock_guard<std::mutex> guard (lock);
    account = accounts.at (accountId).profile;
    return true;
}

std::optional<ShopAccounts::Profile> ShopAccounts::find (const juce::String& accountId) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (const auto found = accounts.find (accountId); found != accounts.end())
        return found->second.profile;
    return std::nullopt;
}

juce::String ShopAccounts::issueRefreshToken (const juce::String& accountId, juce::int64 nowSeconds)
{
    const auto token = ShopSecrets::randomToken();
    // Without a token nothing is stored, and the empty text tells the caller so.
    if (token.isEmpty())
        return {};

    const std::lock_guard<std::mutex> guard (lock);
    // The lifetime is 2592000 seconds, so a token issued at second 1000 runs out at 2593000.
    refreshTokens[ShopSecrets::fingerprint (token)] = { accountId, nowSeconds + refreshLifetimeSeconds };
    return token;
}

juce::String ShopAccounts::rotateRefreshToken (const juce::String& token, juce::int64 nowSeconds, juce::String& accountId)
{
    {
        // This lock must end with the block: issueRefreshToken takes the same mutex, which one
        // thread can't lock twice.
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = refreshTokens.find (ShopSecrets::fingerprint (token));
        if (found == refreshTokens.end())
            return {};

        // A copy, since the erase below ends the entry that found points to.
        const auto record = found->second;
        // Erased before the checks, so a token is used up even when it turns out to have expired,
        // and of two calls with the same token only one gets past the lookup.
        refreshTokens.erase (found);
        if (nowSeconds >= record.expires || accounts.count (record.accountId) == 0)
            return {};
        accountId = record.accountId;
    }
    return issueRefreshToken (accountId, nowSeconds);
}

bool ShopAccounts::revokeRefreshTokens (const juce::String& email)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto accountId = idForEmailLocked (email);
    if (accountId.isEmpty())
        return false;

    // erase returns the entry after the removed one, so the loop must not step on in that case.
    for (auto token = refreshTokens.begin(); token != refreshTokens.end();)
        token = token->second.accountId == accountId ? refreshTokens.erase (token) : std::next (token);
    return true;
}

bool ShopAccounts::setTester (const juce::String& email, bool isTester)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto accountId = idForEmailLocked (email);
    if (accountId.isEmpty())
        return false;
    accounts.at (accountId).profile.isTester = isTester;
    return true;
}

void ShopAccounts::grant (const juce::String& accountId, const ShopOffer& offer, juce::int64 nowSeconds)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = accounts.find (accountId);
    if (found == accounts.end())
        return;

    auto& profile = found->second.profile;
    // owned is a set, so buying the same offer again changes nothing here, while the credits below
    // add up each time.
    if (offer.isOwnable)
        profile.owned.insert (offer.id);
    profile.balance += offer.credits;

    // A plan never steps down: Pro bought after Pro AI leaves Pro AI in place.
    if (offer.plan.isNotEmpty() && profile.plan != "proai")
        profile.plan = offer.plan;
    // Counted from this purchase: buying a renewing plan again moves the next top-up instead of
    // adding a second one.
    if (offer.renewsMonthly)
        profile.renews = nowSeconds + monthSeconds;
}

void ShopAccounts::topUpIfDue (const juce::String& accountId, juce::int64 nowSeconds)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = accounts.find (accountId);
    if (found == accounts.end())
        return;

    auto& profile = found->second.profile;
    // Several months may have passed since the last call. When renews lies 31 days back, two
    // rounds add 5000 credits and leave it 29 days ahead. Stepping from the old date keeps the
    // rhythm, and a renews of 0 skips the loop.
    while (profile.renews > 0 && profile.renews <= nowSeconds)
    {
        profile.balance += ShopOffers::proAiMonthlyCredits;
        profile.renews += monthSeconds;
    }
}

// Surrounding whitespace is dropped as well. Storing and looking up must both use this key, or an
// account couldn't be found again.
juce::String ShopAccounts::emailKey (const juce::String& email)
{
    return email.trim().toLowerCase();
}

// The caller must hold the lock already. An empty text means there is no such account.
juce::String ShopAccounts::idForEmailLocked (const juce::String& email) const
{
    const auto found = idsByEmail.find (emailKey (email));
    return found != idsByEmail.end() ? found->second : juce::String();
}
