/*
 * Turns reply bytes into sessions, storefronts, orders and credits. received comes first and makes
 * the Response that the readers take; each reader looks at how the call went before it uses the
 * JSON. For readIdentity, readRefresh, readOrder and readAiLink an empty text means success, while
 * readOrderStatus returns the status itself. Values are read through JsonValues, so a missing or
 * mistyped member becomes a plain default instead of an error.
 */
#include "shop/Replies.h"

#include "shop/JsonValues.h"
#include "platform/OutsideJson.h"
#include "platform/OutsideText.h"

namespace Shop::Replies
{
namespace
{
    bool isWebAddress (const juce::String& address)
    {
        return (address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://"))
            && ! address.containsAnyOf (" \t\r\n");
    }

    Storefront::Product readProduct (const juce::var& item)
    {
        Storefront::Product product;
        product.name = JsonValues::text (item.getProperty ("name", {}));
        // A missing step in this chain gives a void value that the next step accepts, so a product
        // without a USD price ends up at 0.
        product.price = JsonValues::number (item.getProperty ("defaultVariation", {})
                                                .getProperty ("price", {})
                                                .getProperty ("USD", {}));
        product.owned = JsonValues::flag (item.getProperty ("owned", {}));
        return product;
    }
}

Response received (int status, const juce::MemoryBlock& body)
{
    Response response;
    response.status = status;
    response.text = OutsideText::fromUtf8 (body.getData(), body.getSize());
    // Only an object or array parses: an HTML page or plain text stays void.
    response.json = OutsideJson::parse (response.text);
    return response;
}

juce::String readIdentity (const Response& response, Session& session, juce::int64 nowMs, const juce::String& refusalText)
{
    if (response.isSuccess())
    {
        // Filled as a copy because setFromReply overwrites every text, even with empty ones: a
        // reply without a refresh token would otherwise wipe the caller's session.
        Session filled (session);
        filled.setFromReply (response.json, nowMs);
        if (filled.isSignedIn())
        {
            session = filled;
            return {};
        }
    }
    // Also reached by a success that signs nobody in.
    return response.errorText (refusalText);
}

juce::String readRefresh (const Response& response, Session& session, juce::int64 nowMs)
{
    // Tested before other failures because only a 401 ends the sign-in. After a 500, say, the
    // session stays and the renewal can be tried again.
    if (response.status == 401)
    {
        session.clear();
        return signInRanOutText;
    }
    if (! response.isSuccess())
        return response.errorText ("The shop didn't answer");

    // A reply without a refresh token signs the session out; the caller's save then forgets it.
    session.setFromReply (response.json, nowMs);
    // Empty even when the reply signed the session out, so callers that need to know must ask the
    // session.
    return {};
}

Storefront readStorefront (const Response& response)
{
    Storefront result;
    if (! response.isSuccess())
    {
        result.error = response.errorText ("The shop couldn't list its products");
        return result;
    }

    const auto& reply = response.json;
    // Set by the status alone: a success whose body isn't a JSON object gives ok with false flags
    // and no products.
    result.ok = true;
    result.simulated = JsonValues::flag (reply.getProperty ("simulated", {}));
    result.openToAll = JsonValues::flag (reply.getProperty ("openToAll", {}));
    result.tester = JsonValues::flag (reply.getProperty ("tester", {}));

    if (const auto* items = reply.getProperty ("products", {}).getArray())
    {
        for (const auto& item : *items)
        {
            // An entry without an id names nothing the Hub could show or buy.
            const auto id = JsonValues::text (item.getProperty ("id", {}));
            if (id.isNotEmpty())
                result.products[id] = readProduct (item);
        }
    }
    return result;
}

juce::String readOrder (const Response& response, juce::String& checkoutUrl)
{
    if (! response.isSuccess())
        return response.errorText ("The shop couldn't start the purchase");

    // The address goes to the browser opener, which would as happily open a local file or
    // program: only a web page counts as a checkout.
    checkoutUrl = JsonValues::text (response.json.getProperty ("checkoutUrl", {}));
    if (! isWebAddress (checkoutUrl))
    {
        checkoutUrl = {};
        return "The shop didn't give a checkout";
    }
    return {};
}

juce::String readOrderStatus (const Response& response)
{
    // A success without a status also gives an empty text, so callers can't tell it from a failed
    // call.
    return response.isSuccess() ? JsonValues::text (response.json.getProperty ("status", {})) : juce::String();
}

juce::String readAiLink (const Response& response, juce::String& token, Credits& credits)
{
    if (! response.isSuccess())
    {
        credits.error = response.errorText ("The VORN AI service didn't answer");
        return credits.error;
    }

    const auto& reply = response.json;
    token = JsonValues::text (reply.getProperty ("token", {}));
    // Starting afresh clears an earlier error and keeps no old value for a member this reply
    // lacks.
    credits = Credits();
    credits.known = true;
    credits.balance = JsonValues::number (reply.getProperty ("balance", {}));
    credits.plan = JsonValues::text (reply.getProperty ("plan", {}));
    // A fraction is dropped: 1700000000.5 becomes 1700000000. A renewal date sent as text gives 0,
    // meaning none.
    credits.renews = JsonValues::wholePart (JsonValues::number (reply.getProperty ("renews", {})));
    return {};
}
}
