#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

/** Whether what a job is about to write fits where it goes, asked before anything is
    written, so a full disk stops a job cleanly instead of part-way. */
namespace SpaceChecks
{
/** Something the job will write: what it is (a product's name), its size and the folder it goes to. */
struct Need
{
    juce::String name;
    juce::int64 bytes = 0;
    juce::File folder;
};

/** Free bytes for a folder; nothing when unknown. */
using FreeBytes = std::function<std::optional<juce::int64> (const juce::File& folder)>;

/** The free bytes of the disk that holds `folder`, asked of the nearest folder that exists
    (the folder itself may not yet). */
std::optional<juce::int64> freeBytesOnDisk (const juce::File& folder);

/** Adds the needs up per folder, in the order the folders are first named; the first
    folder whose needs are more than its free space gives the message ("Not enough space
    in ..."), naming the one product or counting them. Empty when everything fits, and for
    a folder whose free space is unknown. */
juce::String shortageFor (const std::vector<Need>& needs, const FreeBytes& freeBytes);

/** The bytes of a file, or of every file below a folder (links are counted as themselves,
    never followed). */
juce::int64 contentSize (const juce::File& place);
}
