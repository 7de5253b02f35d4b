// An identity reply's body (sign-in, sign-up and the token renewal) through the reading the
// shop client does, with the statuses each call treats differently.

#include "shop/Replies.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
constexpr juce::int64 now = 1700000000000;

Shop::Session signedIn()
{
    Shop::Session session;
    session.id = "c-1";
    session.email = "ada@example.com";
    session.refreshToken = "r-1";
    session.accessToken = "a.b.c";
    session.expiresAt = now;
    session.tester = true;
    return session;
}

bool sameSession (const Shop::Session& a, const Shop::Session& b)
{
    return a.id == b.id && a.name == b.name && a.email == b.email && a.accessToken == b.accessToken
        && a.refreshToken == b.refreshToken && a.expiresAt == b.expiresAt && a.tester == b.tester;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock body (data, size);

    for (const auto status : { 200, 400 })
    {
        const auto response = Shop::Replies::received (status, body);
        auto session = signedIn();
        const auto error = Shop::Replies::readIdentity (response, session, now, "That email and password didn't sign in");
        if (error.isEmpty() ? ! session.isSignedIn() || ! session.tester : ! sameSession (session, signedIn()))
            __builtin_trap();  // a refusal leaves the session alone; a success signs in and keeps the tester flag
    }

    for (const auto status : { 200, 401, 500 })
    {
        auto session = signedIn();
        const auto error = Shop::Replies::readRefresh (Shop::Replies::received (status, body), session, now);
        if (status == 500 && (error.isEmpty() || ! sameSession (session, signedIn())))
            __builtin_trap();
    }
    return 0;
}
