#pragma once

#include "shop/Credits.h"
#include "shop/PackageFacts.h"
#include "shop/Session.h"
#include "shop/ShopAddresses.h"
#include "shop/ShopResponse.h"
#include "shop/Storefront.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace Shop
{
/** The one door to the maker's shop and AI service: knows their base addresses and sends
    every request the same way. Keeps no connection state of its own between calls, so a
    controller replaces it whole when the addresses change (see `uses`). The caller
    serialises access (the controller's shop lock); calls block, so never use it on the
    message thread.
*/
class Client final
{
public:
    /** The addresses are trimmed of trailing "/" again, whoever chose them. */
    explicit Client (const Addresses& addresses);

    static constexpr int connectTimeoutMs = 20000;
    /** A server that accepted and then went quiet fails like one that cannot be reached. */
    static constexpr int stalledTimeoutMs = 20000;
    static constexpr int maxRedirects = 5;
    /** Replies are a few kilobytes; a larger one fails like a broken connection instead of
        filling memory. */
    static constexpr size_t maxReplyBytes = 4 * 1024 * 1024;

    const juce::String& getShopBase() const noexcept { return addresses.shop; }
    const juce::String& getAiBase() const noexcept { return addresses.ai; }
    const Addresses& getAddresses() const noexcept { return addresses; }

    /** True when these (already chosen) addresses are the ones this client uses, so the
        controller can keep it instead of replacing it. */
    bool uses (const Addresses& chosen) const noexcept { return addresses == chosen; }

    /** One exchange. `method` is "GET", "POST" or "PATCH"; `url` is complete and goes out
        exactly as given. A GET sends neither body nor Content-Type; other methods send the
        body as UTF-8 with `contentType` ("application/json" when empty). An empty
        `bearerToken` sends no Authorization header. A reply cut short, stalled or larger
        than maxReplyBytes counts as no reply (status 0), and so does a token or content
        type with a line break in it, which is never sent. Never throws. */
    [[nodiscard]] Response request (const juce::String& method, const juce::String& url, const juce::String& body,
                                    const juce::String& contentType, const juce::String& bearerToken) const;

    /** The shop base followed by what comes after the first "shop:" of `reference`; the
        shop base alone when there is no "shop:". */
    [[nodiscard]] juce::String resolve (const juce::String& reference) const;

    // The shop's and the AI service's calls. Each blocks (network thread or install worker
    // only, with the caller holding the shop lock) and returns a text for the user, empty on
    // success. None of them writes session.bin: the caller saves when the refresh token
    // changed.

    /** Signs in with the email (trimmed) and the password exactly as typed, and fills the
        session from the reply. A reply without a refresh token counts as a refusal. */
    [[nodiscard]] juce::String signIn (const juce::String& email, const juce::String& password, Session& session) const;

    /** Makes an account (name, email and tester code trimmed; a blank tester code is not
        sent) and fills the session from the reply, as signIn does. */
    [[nodiscard]] juce::String signUp (const juce::String& name, const juce::String& email, const juce::String& password,
                                       const juce::String& testerCode, Session& session) const;

    /** Renews the access token in its last minute (or when missing). 401: the session is
        emptied and "Sign in again: the Hub's sign-in has run out" is returned. Any other
        failure leaves the session as it was. It does NOT write session.bin: the caller
        saves when the refresh token changed. */
    [[nodiscard]] juce::String ensureFresh (Session& session) const;

    /** "Authorization: Bearer <token>" after ensureFresh, or empty when that failed or
        left no usable access token. */
    [[nodiscard]] juce::String authorization (Session& session) const;

    /** Asks the shop what it says of the package at `url` (a HEAD with the `authorization`
        line, as the download will send it): its digest and size where the answer gives them.
        Nothing when it gives none, refuses or doesn't answer: the download then reports
        that. `shouldStop` ends the wait. Needs no session, so it may run outside the turn. */
    [[nodiscard]] static PackageFacts packageFacts (const juce::String& url, const juce::String& authorization,
                                                    const std::function<bool()>& shouldStop);

    /** What the shop sells to this account (with a fresh token when signed in, as a guest
        otherwise); copies the account's tester flag into the session. */
    [[nodiscard]] Storefront storefront (Session& session) const;

    /** Creates an order for one product under a new order id and gives back its id and the
        checkout page's address (only an http or https address counts as one). */
    [[nodiscard]] juce::String startOrder (Session& session, const juce::String& productId, juce::String& orderId,
                                           juce::String& checkoutUrl) const;

    /** The order's status text as the shop gives it; empty when it couldn't be read (or the
        id is not one the Hub makes). */
    [[nodiscard]] juce::String orderStatus (Session& session, const juce::String& orderId) const;

    /** Links the account to the AI service for this computer: gives back the token for the
        Studio and fills the credits. On failure the credits keep everything but the error,
        and nothing is sent when ensureFresh fails. */
    [[nodiscard]] juce::String linkAi (Session& session, juce::String& token, Credits& credits) const;

private:
    Addresses addresses;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Client)
};
}
