#pragma once

#include "ShopOffers.h"

#include <map>
#include <mutex>
#include <optional>

/** The shop's orders, held in memory under the ids the Hub chose. Safe to use from any thread. */
class ShopOrders final
{
public:
    ShopOrders() = default;

    enum class Status
    {
        open,
        completed,
        cancelled
    };

    struct Order
    {
        juce::String id;
        juce::String accountId;
        ShopOffer offer;                      // what it buys, as the shop sold it then
        juce::String checkoutKeyFingerprint;  // of the key the checkout page's address carries
        Status status = Status::open;
    };

    /** Files a new order; false when its id is taken (by anyone). */
    bool add (const Order& order);

    std::optional<Order> find (const juce::String& orderId) const;

    /** Moves an open order to completed or cancelled. Returns the order as it was before,
        so the caller can tell whether this call settled it; nothing when there is no such order. */
    std::optional<Order> settle (const juce::String& orderId, Status status);

    /** "Open", "Completed" or "Cancelled". */
    static juce::String statusText (Status status);

private:
    mutable std::mutex lock;
    std::map<juce::String, Order> orders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShopOrders)
};
