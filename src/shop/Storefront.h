#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace Shop
{
/** What the shop sells to the current account (or a guest), as the storefront call
    returns it. A plain value: the controller keeps the last one. An empty
    storefront (the default) has every flag false and no products. */
struct Storefront
{
    /** One product the shop lists; the key in `products` is its id. */
    struct Product
    {
        juce::String name;
        double price = 0.0;  // US dollars; 0 when the shop gives none
        bool owned = false;  // the account owns it

        bool operator== (const Product& other) const noexcept
        {
            return name == other.name && price == other.price && owned == other.owned;
        }
    };

    bool ok = false;                           // the last storefront call succeeded
    bool simulated = false;                    // the test shop: purchases are simulated, nothing is charged
    bool openToAll = false;                    // sells to every account (when false and simulated: testers only)
    bool tester = false;                       // the account is a test account
    std::map<juce::String, Product> products;  // by product id, in the text order of the ids
    juce::String error;                        // error text of a failed call; empty otherwise

    /** The listed product with this id, or nullptr. */
    const Product* findProduct (const juce::String& id) const
    {
        const auto found = products.find (id);
        return found != products.end() ? &found->second : nullptr;
    }

    bool operator== (const Storefront& other) const noexcept
    {
        return ok == other.ok && simulated == other.simulated && openToAll == other.openToAll
            && tester == other.tester && products == other.products && error == other.error;
    }
};
}
