#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>

namespace httplib
{
class Client;
}

/** What the shop answered, with the body read as JSON where it is JSON. */
struct ShopReply
{
    int status = 0;  // 0: no reply at all
    std::string body;
    juce::var json;
    std::multimap<std::string, std::string> headers;

    juce::String text (const char* member) const { return json.getProperty (member, {}).toString(); }
};

/** Talks to the maker server's shop and AI service over HTTP as the Hub and a browser do. */
class ShopTestClient final
{
public:
    explicit ShopTestClient (const juce::String& baseUrl);
    ~ShopTestClient();

    struct Account
    {
        juce::String id, name, email, accessToken, refreshToken;
        int status = 0;  // the identity call's
    };

    static constexpr const char* password = "a long test password";

    ShopReply get (const juce::String& path, const juce::String& bearer = {}, int timeoutSeconds = 20);
    ShopReply send (const juce::String& method, const juce::String& path, const juce::String& body,
                    const juce::String& contentType = "application/json", const juce::String& bearer = {});

    Account signUp (const juce::String& email, const juce::String& testerCode = {});
    Account signIn (const juce::String& email, const juce::String& passwordText = password);
    Account refresh (const juce::String& refreshToken, const juce::String& oldAccessToken);

    /** Creates an order as the Hub does, under a fresh order id. */
    ShopReply startOrder (const juce::String& accessToken, const juce::String& productId,
                          const juce::String& orderId = juce::Uuid().toDashedString());

    /** One button's form of a checkout page: where it posts, and its fields. */
    struct CheckoutForm
    {
        juce::String action;
        std::map<std::string, std::string> fields;
    };

    /** Opens the checkout page and reads the form of its button ("Pay" or "Cancel"); an
        empty action when the page has no such button. */
    CheckoutForm readCheckoutForm (const juce::String& checkoutUrl, const juce::String& button);

    /** Submits a form as a browser does (form-encoded POST). The reply is the result page. */
    ShopReply submit (const CheckoutForm& form);

    /** Opens the checkout page and presses its button. */
    ShopReply pressAtCheckout (const juce::String& checkoutUrl, const juce::String& button)
    {
        return submit (readCheckoutForm (checkoutUrl, button));
    }

    /** Buys a product right through: order, checkout, Pay. True when the order completed. */
    bool buy (const Account& account, const juce::String& productId);

    ShopReply storefront (const juce::String& accessToken = {}) { return get ("/shop-sim/api/customer/storefront", accessToken); }
    ShopReply linkAi (const juce::String& accessToken);

    /** "owned" of a storefront product, or nothing when the storefront doesn't list it. */
    static juce::var storefrontProduct (const ShopReply& storefront, const juce::String& productId);

private:
    juce::String baseUrl;
    std::unique_ptr<httplib::Client> client;

    Account identity (const ShopReply& reply) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShopTestClient)
};
