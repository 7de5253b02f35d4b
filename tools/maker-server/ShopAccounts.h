#pragma once

#include "PasswordHash.h"
#include "ShopOffers.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>

/** The shop's customers, held in memory: who they are, what they own, their AI credits,
    and their refresh tokens (of which only fingerprints are kept). Safe to use from any
    thread; the slow password work happens outside the lock. */
class ShopAccounts final
{
public:
    ShopAccounts() = default;

    /** An account as the rest of the shop sees it: no password in it. */
    struct Profile
    {
        juce::String id;
        juce::String name;
        juce::String email;
        bool isTester = false;
        std::set<juce::String> owned;
        double balance = 0.0;
        juce::String plan;
        juce::int64 renews = 0;  // the next monthly top-up, seconds since 1970; 0: none
    };

    /** Makes an account. Returns a text the user should read when it can't, empty on success. */
    [[nodiscard]] juce::String signUp (const juce::String& name, const juce::String& email, const juce::String& password,
                                       bool isTester, Profile& made);

    /** True, with the account, when email and password belong together. */
    bool signIn (const juce::String& email, const juce::String& password, Profile& account);

    std::optional<Profile> find (const juce::String& accountId) const;

    /** A new refresh token for the account, valid until nowSeconds + refreshLifetimeSeconds. */
    juce::String issueRefreshToken (const juce::String& accountId, juce::int64 nowSeconds);

    /** Trades a refresh token for a new one: the old stops working. Empty when the token is
        unknown, revoked or has run out; accountId is set otherwise. */
    juce::String rotateRefreshToken (const juce::String& token, juce::int64 nowSeconds, juce::String& accountId);

    /** Ends every refresh token of the account with that email; false when there is none. */
    bool revokeRefreshTokens (const juce::String& email);

    /** Makes the account with that email a test account, or an ordinary one; false when there is none. */
    bool setTester (const juce::String& email, bool isTester);

    /** What paying for an offer brings to the account. */
    void grant (const juce::String& accountId, const ShopOffer& offer, juce::int64 nowSeconds);

    /** Adds the monthly credits of a plan whose top-up is due, for every month that has passed. */
    void topUpIfDue (const juce::String& accountId, juce::int64 nowSeconds);

    static constexpr juce::int64 refreshLifetimeSeconds = 60 * 60 * 24 * 30;
    static constexpr juce::int64 monthSeconds = 60 * 60 * 24 * 30;

    /** The key accounts are found by: emails are compared without regard to case. */
    static juce::String emailKey (const juce::String& email);

private:
    struct Account
    {
        Profile profile;
        PasswordHash password;
    };

    struct RefreshToken
    {
        juce::String accountId;
        juce::int64 expires = 0;
    };

    juce::String idForEmailLocked (const juce::String& email) const;

    mutable std::mutex lock;
    std::map<juce::String, Account> accounts;            // by id
    std::map<juce::String, juce::String> idsByEmail;     // email key to id
    std::map<juce::String, RefreshToken> refreshTokens;  // fingerprint to token

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShopAccounts)
};
