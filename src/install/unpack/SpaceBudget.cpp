/*
 * Keeps a list of bytes promised per destination folder and answers each new request from the free
 * bytes less what earlier promises have still to write. A successful reserve lasts until release
 * is called with the same folder; both hold one mutex while they use the list.
 */
#include "install/unpack/SpaceBudget.h"

#include <algorithm>

SpaceBudget::SpaceBudget (SpaceChecks::FreeBytes freeBytesToUse, WrittenBytes writtenBytesToUse)
    : freeBytes (std::move (freeBytesToUse)), writtenBytes (std::move (writtenBytesToUse))
{
}

juce::String SpaceBudget::reserve (const SpaceChecks::Need& need, const juce::File& destination)
{
    const std::lock_guard<std::mutex> guard (lock);

    // Measured under the lock, so a second lane sees the first one's reservation.
    juce::int64 stillToWrite = 0;
    // A 4 GB reservation with 1 GB written counts as 3 GB; one that has written more than it
    // reserved counts as 0, so it never adds room.
    for (const auto& other : reservations)
        stillToWrite += juce::jmax ((juce::int64) 0, other.bytes - writtenBytes (other.destination));

    const auto shortage = SpaceChecks::shortageFor ({ need }, [&] (const juce::File& folder) -> std::optional<juce::int64> {
        const auto free = freeBytes (folder);
        if (! free.has_value())
            return std::nullopt;
        return juce::jmax ((juce::int64) 0, *free - stillToWrite);
    });
    if (shortage.isEmpty())
        reservations.push_back ({ destination, juce::jmax ((juce::int64) 0, need.bytes) });
    return shortage;
}

void SpaceBudget::release (const juce::File& destination)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Drops every reservation for this folder; with none, the list stays as it is.
    reservations.erase (std::remove_if (reservations.begin(), reservations.end(),
                                        [&] (const Reservation& reservation) { return reservation.destination == destination; }),
                        reservations.end());
}
