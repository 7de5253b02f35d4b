#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>

/** Runs `work` on the message thread and waits for its result from another thread.
    Returns nothing when the message thread hasn't run it within `timeoutMs` (it may still
    run later; its result is then dropped). Called on the message thread, runs it at once.
*/
template <typename Result>
std::optional<Result> callOnMessageThread (std::function<Result()> work, int timeoutMs)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return std::nullopt;
    if (messageManager->isThisTheMessageThread())
        return work();

    // Shared, so a late run after the caller gave up still has somewhere to put its result.
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    const auto posted = juce::MessageManager::callAsync ([promise, work = std::move (work)] {
        promise->set_value (work());
    });

    if (! posted || future.wait_for (std::chrono::milliseconds (timeoutMs)) != std::future_status::ready)
        return std::nullopt;
    return future.get();
}
