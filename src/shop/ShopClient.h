#pragma once

#include "shop/ShopAddresses.h"
#include "shop/ShopResponse.h"

#include <juce_core/juce_core.h>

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

    const juce::String& getShopBase() const noexcept { return addresses.shop; }
    const juce::String& getAiBase() const noexcept { return addresses.ai; }
    const Addresses& getAddresses() const noexcept { return addresses; }

    /** True when these (already chosen) addresses are the ones this client uses, so the
        controller can keep it instead of replacing it. */
    bool uses (const Addresses& chosen) const noexcept { return addresses == chosen; }

    /** One exchange. `method` is "GET", "POST" or "PATCH"; `url` is complete and goes out
        exactly as given. A GET sends neither body nor Content-Type; other methods send the
        body as UTF-8 with `contentType` ("application/json" when empty). An empty
        `bearerToken` sends no Authorization header. Never throws. */
    [[nodiscard]] Response request (const juce::String& method, const juce::String& url, const juce::String& body,
                                    const juce::String& contentType, const juce::String& bearerToken) const;

    /** The shop base followed by what comes after the first "shop:" of `reference`; the
        shop base alone when there is no "shop:". */
    [[nodiscard]] juce::String resolve (const juce::String& reference) const;

private:
    Addresses addresses;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Client)
};
}
