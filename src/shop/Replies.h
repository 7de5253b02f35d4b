#pragma once

#include "shop/Credits.h"
#include "shop/Session.h"
#include "shop/ShopResponse.h"
#include "shop/Storefront.h"

#include <juce_core/juce_core.h>

namespace Shop
{
/** The reading half of every `Client` call: what the shop's and the AI service's reply
    bodies turn into. Kept apart from the sending so that any bytes can be fed to it without
    a server. Each reader gives the same values and texts its call returns. */
namespace Replies
{
    inline constexpr const char* signInRanOutText = "Sign in again: the Hub's sign-in has run out";

    /** A reply that arrived with this status: the body as text (UTF-8, a malformed byte read
        as U+FFFD) and, when it is an object or an array, as JSON. */
    [[nodiscard]] Response received (int status, const juce::MemoryBlock& body);

    /** A sign-in or sign-up reply: empty and `session` filled when it is a success that
        signs someone in; otherwise the reply's error text (`refusalText` when it has none)
        and `session` as it was. */
    [[nodiscard]] juce::String readIdentity (const Response& response, Session& session, juce::int64 nowMs,
                                             const juce::String& refusalText);

    /** A token renewal's reply: 401 empties the session and gives the sign-in-again text;
        another failure leaves it as it was and gives the reply's error text; a success fills
        it from the reply (one without a refresh token signs it out). */
    [[nodiscard]] juce::String readRefresh (const Response& response, Session& session, juce::int64 nowMs);

    /** The storefront reply: `ok` and the flags and products on success, `error` otherwise. */
    [[nodiscard]] Storefront readStorefront (const Response& response);

    /** A new order's reply: empty with `checkoutUrl` set when it names a web page to pay
        on; otherwise the text to show (`checkoutUrl` emptied when the reply named
        something else, untouched when the call failed). */
    [[nodiscard]] juce::String readOrder (const Response& response, juce::String& checkoutUrl);

    /** An order's status text as the shop gives it; empty when the call failed. */
    [[nodiscard]] juce::String readOrderStatus (const Response& response);

    /** The AI link reply: on success the Studio's token and fresh credits, and empty; on
        failure only the credits' error changes, and that text is returned. */
    [[nodiscard]] juce::String readAiLink (const Response& response, juce::String& token, Credits& credits);
}
}
