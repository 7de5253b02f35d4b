/*
 * Files orders by id behind one mutex and lets only an open order change its status. Lookups hand
 * out copies, so an order a caller holds stays as it was when the stored one is settled.
 */
#include "ShopOrders.h"

bool ShopOrders::add (const Order& order)
{
    const std::lock_guard<std::mutex> guard (lock);
    return orders.emplace (order.id, order).second;
}

std::optional<ShopOrders::Order> ShopOrders::find (const juce::String& orderId) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (const auto found = orders.find (orderId); found != orders.end())
        return found->second;
    return std::nullopt;
}

std::optional<ShopOrders::Order> ShopOrders::settle (const juce::String& orderId, Status status)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = orders.find (orderId);
    if (found == orders.end())
        return std::nullopt;

    // Copied before the change. When two calls race to complete an order, the first gets it back
    // as open and the second as completed.
    const auto before = found->second;
    if (before.status == Status::open)
        found->second.status = status;
    return before;
}

juce::String ShopOrders::statusText (Status status)
{
    switch (status)
    {
        case Status::open: return "Open";
        case Status::completed: return "Completed";
        case Status::cancelled: return "Cancelled";
    }
    return {};
}
