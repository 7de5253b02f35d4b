#pragma once

#include "install/apply/TrustedSource.h"
#include "platform/FileSystem.h"

#include <functional>

/** Putting a complete copy of an unpacked product in place of the installed one, so that an
    apply step stopped at any moment (killed, power cut) leaves the old product or the new
    one whole. */
namespace Placement
{
/** The file system calls placing makes; tests stand in a file system that can't swap, or
    stop at a step as a kill would. */
struct FileCalls
{
    std::function<FileSystem::ExchangeOutcome (const juce::File& first, const juce::File& second)> exchange = FileSystem::exchangeEntries;
    std::function<bool (const juce::File& from, const juce::File& to)> rename = FileSystem::renameEntry;
    std::function<void (const juce::File& entry)> remove = [] (const juce::File& entry) { entry.deleteRecursively (false); };
};

/** folder + a name that passed the name rules. juce::File::getChildFile would read a
    leading "~" as a home folder, so the texts are joined directly. */
juce::File childOf (const juce::File& folder, const juce::String& checkedName);

/** Where the old copy waits while the new one is renamed in, on a file system that can't
    swap: target + ".previous". */
juce::File previousOf (const juce::File& target);

/** Puts right what a step stopped part way left beside `target`: an old copy waiting
    beside a place the new one never reached goes back there (one beside a new copy is
    deleted), and staging and take-away leftovers are deleted. Run before a product's place
    is changed or removed. */
void recoverLeftovers (const juce::File& target, const FileCalls& calls = {});

/** Copies `from` (taken only from inside `source`) to the place of `target`, after
    recoverLeftovers. The copy is made and flushed under a staging name first (the scan
    and plugin hosts ignore it), while the old one still works; `finishStaged` runs on it.
    Then the two swap names in one step and the old one, now under the staging name, is
    deleted. Where the file system can't swap (network home folders, FAT and exFAT
    drives), the old one is renamed aside (previousOf), the new one renamed in and the old
    one deleted; when the new one can't be renamed in, the old one is renamed back. Returns
    displayName + " is in use. Close it (or your music software) and try again" when the
    old one can't be moved, `copyError` when the copy can't be made or put in place, and
    empty on success. */
[[nodiscard]] juce::String placeCopy (const TrustedSource& source, const juce::String& from, const juce::File& target,
                                      const juce::String& displayName, const juce::String& copyError,
                                      const std::function<void (const juce::File& staged)>& finishStaged = {},
                                      const FileCalls& calls = {});
}
