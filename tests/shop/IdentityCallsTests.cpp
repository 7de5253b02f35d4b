/*
 * Checks the calls that start, renew and use a sign-in, against a loopback shop that gives
 * scripted replies and records what it was sent. A session is passed by reference through them and
 * is the state they share: sign-in and sign-up fill it, ensureFresh renews it when its access
 * token is about to run out, and authorization goes through that renewal before it builds a header
 * line. The first three return an empty text or a message for the user. A refused sign-in leaves
 * the session as it was, while a 401 on renewal empties it.
 */
#include "shop/ShopClient.h"
#include "RecordingShop.h"

#include <gtest/gtest.h>

namespace
{
const char* const signInPath = "/api/customer/identity/sign-in";
const char* const signUpPath = "/api/customer/identity/sign-up";
const char* const refreshPath = "/api/customer/identity/refresh";
const char* const unreachable = "Couldn't reach the VORN AUDIO shop. Check the internet connection";

std::string escaped (const juce::String& value)
{
    return juce::URL::addEscapeChars (value, true).toStdString();
}

TEST (ShopSignIn, PostsTheTrimmedEscapedEmailAndThePasswordAsTyped)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto accessToken = tokenExpiringIn (900);
    shop.answer ("POST", signInPath, 200, identityReply (accessToken, "refresh-1"));

    // The framework's own escaping is the rule; these cover the at sign, "+", brackets,
    // spaces inside, and letters outside ASCII.
    for (const auto* email : { "  ada@example.com \t", "ada+shop@example.com", "(ada)_~.-@x.example",
                               "ad a@example.com", "zo\xc3\xab@example.com" })
    {
        // Each pass expects exactly one request, so those of the pass before must go.
        shop.forgetRequests();
        Shop::Session session;
        // Set to the opposite of an empty session's value, so a sign-in that overwrote it would be
        // noticed.
        session.tester = true;
        ASSERT_EQ (client.signIn (juce::String::fromUTF8 (email), "  pass word ", session), "") << email;

        const auto sent = shop.requests();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "POST");
        EXPECT_EQ (sent[0].target, std::string (signInPath) + "?email=" + escaped (juce::String::fromUTF8 (email).trim()));
        EXPECT_EQ (sent[0].body, "  pass word ") << "the password is sent exactly as typed";
        EXPECT_EQ (sent[0].contentType, "text/plain");
        EXPECT_FALSE (sent[0].hasAuthorization);

        EXPECT_EQ (session.accessToken, accessToken);
        EXPECT_EQ (session.refreshToken, "refresh-1");
        // The address comes from the shop's reply, not from what was typed, so it is the same for
        // all five spellings.
        EXPECT_EQ (session.email, "ada@example.com");
        EXPECT_TRUE (session.tester) << "kept: only the storefront sets it";
    }
    // One literal result, because the expectations above use the framework's escaping themselves
    // and would follow any change in it.
    EXPECT_EQ (escaped ("ada@example.com"), "ada%40example.com");
}

TEST (ShopSignIn, RefusalsGiveTheServersTextOrTheFallbackAndLeaveTheSession)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });

    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The last row is a success by status but names no refresh token. Without one the session
    // could not be renewed, so it is treated as a refusal with the fallback text.
    for (const auto& c : { Case { 401, R"({"message": "Wrong password"})", "Wrong password" },
                           Case { 403, R"({"error": {"message": "Account locked"}})", "Account locked" },
                           Case { 401, "", "That email and password didn't sign in" },
                           Case { 200, R"({"id": "c-1", "accessToken": "a.b.c"})", "That email and password didn't sign in" } })
    {
        shop.answer ("POST", signInPath, c.status, c.body);
        // Starts from a working sign-in, so that a failed attempt which damaged it would show.
        auto session = signedInSession();
        const auto before = session.refreshToken;
        EXPECT_EQ (client.signIn ("ada@example.com", "pw", session), c.expected) << c.body;
        EXPECT_EQ (session.refreshToken, before) << c.body;
    }

    const auto nowhere = "http://127.0.0.1:" + juce::String (unusedPort());
    Shop::Session session;
    EXPECT_EQ (Shop::Client ({ nowhere, nowhere }).signIn ("ada@example.com", "pw", session), unreachable);
}

TEST (ShopSignUp, PostsOneLineOfJsonWithTheTesterCodeOnlyWhenGiven)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    // The status is 201 here, so success is not limited to 200.
    shop.answer ("POST", signUpPath, 201, identityReply (tokenExpiringIn (900), "refresh-new", "c-9", "Ada", "ada@example.com"));

    struct Case
    {
        const char* testerCode;
        const char* expectedBody;
    };
    // The code is trimmed before it is tested for being empty: three blanks leave the member out
    // just as "" does, and " T-1 " is sent as "T-1". Name and email are trimmed too, but the
    // password keeps its blanks and has its quote escaped for JSON.
    for (const auto& c : { Case { "", R"({"name": "Ada", "email": "ada@example.com", "password": " p\"w "})" },
                           Case { "   ", R"({"name": "Ada", "email": "ada@example.com", "password": " p\"w "})" },
                           Case { " T-1 ", R"({"name": "Ada", "email": "ada@example.com", "password": " p\"w ", "testerCode": "T-1"})" } })
    {
        shop.forgetRequests();
        Shop::Session session;
        ASSERT_EQ (client.signUp ("  Ada ", " ada@example.com", " p\"w ", c.testerCode, session), "");
        EXPECT_EQ (session.id, "c-9");
        EXPECT_EQ (session.refreshToken, "refresh-new");

        const auto sent = shop.requests();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "POST");
        EXPECT_EQ (sent[0].target, signUpPath);
        EXPECT_EQ (sent[0].body, c.expectedBody) << "tester code '" << c.testerCode << "'";
        EXPECT_EQ (sent[0].contentType, "application/json");
        EXPECT_FALSE (sent[0].hasAuthorization);
    }

    // Both refusals use the same empty session: the 409 gives the server's text, the HTML page
    // gives the fallback, and neither may leave a sign-in behind.
    shop.answer ("POST", signUpPath, 409, R"({"message": "That email already has an account"})");
    Shop::Session session;
    EXPECT_EQ (client.signUp ("Ada", "ada@example.com", "pw", "", session), "That email already has an account");
    shop.answer ("POST", signUpPath, 500, "<html>oops</html>", "text/html");
    EXPECT_EQ (client.signUp ("Ada", "ada@example.com", "pw", "", session), "The account couldn't be made");
    EXPECT_FALSE (session.isSignedIn());
}

TEST (ShopEnsureFresh, RenewsOnlyInTheLastMinuteOrWithoutAnAccessToken)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto renewed = tokenExpiringIn (900);
    shop.answer ("POST", refreshPath, 200, identityReply (renewed, "refresh-2"));

    struct Case
    {
        const char* what;
        int secondsLeft;
        bool hasAccessToken;
        bool renews;
    };
    // The 61 s and 59 s rows stand on either side of the 60 s margin. The first one leaves the
    // call a second to run before its token would fall inside the margin.
    for (const auto& c : { Case { "61 s left", 61, true, false },
                           Case { "an hour left", 3600, true, false },
                           Case { "59 s left", 59, true, true },
                           Case { "already expired", -30, true, true },
                           Case { "after a restart", 0, false, true } })
    {
        shop.forgetRequests();
        auto session = signedInSession (c.secondsLeft);
        // Holds characters with a meaning of their own in a query: "/" must become %2F, "+" %2B
        // and "=" %3D. A bare "+" is commonly read back as a space.
        session.refreshToken = "re/fresh+1=";
        session.tester = true;
        // A session with a refresh token alone still counts as signed in; the renewal then goes
        // out with an empty body.
        if (! c.hasAccessToken)
        {
            session.accessToken = {};
            session.expiresAt = 0;
        }
        // Copied before the call, because ensureFresh replaces the token in the session and the
        // body check needs the old one.
        const auto oldAccessToken = session.accessToken;

        EXPECT_EQ (client.ensureFresh (session), "") << c.what;
        const auto sent = shop.requests();
        if (! c.renews)
        {
            EXPECT_TRUE (sent.empty()) << c.what;
            EXPECT_EQ (session.accessToken, oldAccessToken) << c.what;
            continue;
        }

        ASSERT_EQ (sent.size(), 1u) << c.what;
        EXPECT_EQ (sent[0].method, "POST");
        EXPECT_EQ (sent[0].target, std::string (refreshPath) + "?token=re%2Ffresh%2B1%3D") << c.what;
        EXPECT_EQ (sent[0].body, oldAccessToken.toStdString()) << c.what << ": the current token, even an expired or empty one";
        EXPECT_EQ (sent[0].contentType, "text/plain");
        EXPECT_FALSE (sent[0].hasAuthorization);

        EXPECT_EQ (session.accessToken, renewed) << c.what;
        EXPECT_EQ (session.refreshToken, "refresh-2") << c.what;
        // A token of 900 s puts the expiry about 900'000 ms ahead. Asking for 800'000 leaves 100 s
        // for a slow run and still proves that the old expiry, at most 59 s away, was replaced.
        EXPECT_GT (session.expiresAt, juce::Time::currentTimeMillis() + 800'000) << c.what;
        EXPECT_TRUE (session.tester) << c.what;
    }
}

TEST (ShopEnsureFresh, A401EndsTheSessionAndOtherFailuresKeepIt)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });

    Shop::Session signedOut;
    EXPECT_EQ (client.ensureFresh (signedOut), "Sign in first");
    // Without a refresh token there is nothing to renew with, so the call stops before it reaches
    // the network.
    EXPECT_TRUE (shop.requests().empty());

    shop.answer ("POST", refreshPath, 401, R"({"message": "Token revoked"})");
    auto session = signedInSession (0);
    session.tester = true;
    // The server's own "Token revoked" is passed over for a fixed text that tells the user what to
    // do.
    EXPECT_EQ (client.ensureFresh (session), "Sign in again: the Hub's sign-in has run out");
    EXPECT_FALSE (session.isSignedIn());
    EXPECT_TRUE (session.id.isEmpty() && session.name.isEmpty() && session.email.isEmpty() && session.accessToken.isEmpty());
    EXPECT_EQ (session.expiresAt, 0);
    EXPECT_FALSE (session.tester);

    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The 403 row matters most: only a 401 ends the session, so another refusal keeps all its
    // tokens and a later call can try again.
    for (const auto& c : { Case { 500, R"({"message": "Shop is updating"})", "Shop is updating" },
                           Case { 403, "", "The shop didn't answer" },
                           Case { 502, "<html>Bad gateway</html>", "The shop didn't answer" } })
    {
        shop.answer ("POST", refreshPath, c.status, c.body);
        auto kept = signedInSession (10);
        const auto before = kept;
        EXPECT_EQ (client.ensureFresh (kept), c.expected) << c.status;
        EXPECT_EQ (kept.accessToken, before.accessToken);
        EXPECT_EQ (kept.refreshToken, before.refreshToken);
        EXPECT_EQ (kept.expiresAt, before.expiresAt);
    }

    const auto nowhere = "http://127.0.0.1:" + juce::String (unusedPort());
    auto offline = signedInSession (0);
    EXPECT_EQ (Shop::Client ({ nowhere, nowhere }).ensureFresh (offline), unreachable);
    // The token has run out and the shop can't be reached, yet the sign-in stays, so being offline
    // does not cost the user a new sign-in.
    EXPECT_TRUE (offline.isSignedIn());
}

TEST (ShopEnsureFresh, ARefreshReplyWithoutARefreshTokenSignsOut)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    shop.answer ("POST", refreshPath, 200, R"({"id": "c-1", "accessToken": "a.b.c"})");

    auto session = signedInSession (0);
    // An empty result is no proof of being signed in: the renewal itself went through, but the
    // reply left the session without a refresh token, and the next call stops at once.
    EXPECT_EQ (client.ensureFresh (session), "");
    EXPECT_FALSE (session.isSignedIn());
    EXPECT_EQ (client.ensureFresh (session), "Sign in first");
}

TEST (ShopAuthorization, GivesTheBearerLineOfAFreshTokenOrNothing)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    const auto renewed = tokenExpiringIn (900);
    shop.answer ("POST", refreshPath, 200, identityReply (renewed, "refresh-2"));

    auto fresh = signedInSession (600);
    EXPECT_EQ (client.authorization (fresh), "Authorization: Bearer " + fresh.accessToken);
    EXPECT_TRUE (shop.requests().empty());

    auto stale = signedInSession (30);
    // With 30 s left the token is renewed first, and the header carries the new one.
    EXPECT_EQ (client.authorization (stale), "Authorization: Bearer " + renewed);

    Shop::Session signedOut;
    EXPECT_EQ (client.authorization (signedOut), "");

    shop.answer ("POST", refreshPath, 401, "");
    auto expired = signedInSession (0);
    // The reason for a failure is not passed on here; callers see an empty text, and whether the
    // sign-in survived is read from the session.
    EXPECT_EQ (client.authorization (expired), "");
    EXPECT_FALSE (expired.isSignedIn());
}

TEST (ShopEnsureFresh, AHugeRefreshTokenIsEscapedInLinearTime)
{
    RecordingShop shop;
    const Shop::Client client ({ shop.base(), shop.base() });
    auto session = signedInSession (0);
    // 1 << 20 is 1,048,576 plus signs, and each grows to the three characters %2B, so the escaped
    // token is over three million characters long.
    session.refreshToken = juce::String::repeatedString ("+", 1 << 20);

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_NE (client.ensureFresh (session), "") << "the server refuses such an address";
    // Escaping that copied the whole text for each character would grow with the square of the
    // length and pass this limit. The counters are unsigned, so the difference holds even if the
    // counter wraps.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 10000u);
    EXPECT_TRUE (session.isSignedIn());
}
}
