#include "shop/ShopClient.h"

#include "platform/HttpClient.h"

namespace Shop
{
Client::Client (const Addresses& chosen)
    : addresses { Addresses::withoutTrailingSlashes (chosen.shop), Addresses::withoutTrailingSlashes (chosen.ai) }
{
}

Response Client::request (const juce::String& method, const juce::String& url, const juce::String& body,
                          const juce::String& contentType, const juce::String& bearerToken) const
{
    Http::Request outgoing;
    outgoing.method = method;
    outgoing.url = url;
    outgoing.connectTimeoutMs = connectTimeoutMs;
    outgoing.noProgressTimeoutMs = stalledTimeoutMs;
    outgoing.maxRedirects = maxRedirects;

    if (method != "GET")
    {
        outgoing.body.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
        outgoing.headers.add ("Content-Type: " + (contentType.isNotEmpty() ? contentType : juce::String ("application/json")));
    }

    if (bearerToken.isNotEmpty())
        outgoing.headers.add ("Authorization: Bearer " + bearerToken);

    const auto reply = Http::send (outgoing);

    Response response;
    response.status = reply.status;
    if (reply.status != 0)
    {
        response.text = juce::String::fromUTF8 (static_cast<const char*> (reply.body.getData()), (int) reply.body.getSize());
        // parse() takes only an object or array: an HTML page or plain text stays void.
        response.json = juce::JSON::parse (response.text);
    }
    return response;
}

juce::String Client::resolve (const juce::String& reference) const
{
    const auto marker = reference.indexOf ("shop:");
    if (marker < 0)
        return addresses.shop;
    return addresses.shop + reference.substring (marker + 5);
}
}
