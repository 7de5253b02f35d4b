#pragma once

#include "install/SpaceChecks.h"

#include <mutex>
#include <vector>

/** The free space that packages unpacking side by side draw from. Each lane reserves what
    it is about to write before it writes a byte, so two lanes never both count the same
    free bytes: with 6 GB free, a second 4 GB unpack is refused while the first holds its
    reservation. One budget serves one disk (a job's temp folder); safe to use from any
    thread. */
class SpaceBudget
{
public:
    /** How many bytes have already been written below a folder. */
    using WrittenBytes = std::function<juce::int64 (const juce::File& folder)>;

    /** `writtenBytes` tells how much of a reservation has landed so far: those bytes are
        already gone from the free space, so they are not counted twice. */
    explicit SpaceBudget (SpaceChecks::FreeBytes freeBytes, WrittenBytes writtenBytes = SpaceChecks::contentSize);

    /** Reserves `need.bytes` for writing below `destination`, when they fit the free space
        of `need.folder` beside what the other reservations have still to write. Empty when
        reserved; otherwise the message naming `need.folder` ("Not enough space in ...")
        and nothing reserved. A need of unknown size, or on a disk of unknown free space,
        is reserved unchecked. */
    juce::String reserve (const SpaceChecks::Need& need, const juce::File& destination);

    /** Ends the reservation for `destination`, once its bytes are written (they show in the
        free space from then on) or won't be. */
    void release (const juce::File& destination);

private:
    struct Reservation
    {
        juce::File destination;
        juce::int64 bytes = 0;
    };

    SpaceChecks::FreeBytes freeBytes;
    WrittenBytes writtenBytes;
    std::mutex lock;
    std::vector<Reservation> reservations;  // under lock

    JUCE_DECLARE_NON_COPYABLE (SpaceBudget)
};
