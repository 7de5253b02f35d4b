#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Locks small secrets (the stored sign-in) to the user running the Hub: AES-256-GCM with a
    random key that lives in a file only this user may read, beside the data it protects.
    Another user's file, a damaged or cut one, or a missing key fail to open; nothing here
    throws, logs or prints what it handles.
*/
namespace UserSecrets
{
/** The key file's name inside the folder passed to protect and unprotect. */
inline constexpr const char* keyFileName = "hub.key";

/** The blob that holds `plain` for this `purpose` (checked again on opening, never stored),
    under the key in `folder`. The first call makes the folder (mode 0700) and the key file
    (mode 0600) when they are missing, and replaces a key file that is not fit for use.
    Empty when no key could be had or the library failed. */
juce::MemoryBlock protect (const juce::MemoryBlock& plain, const juce::String& purpose, const juce::File& folder);

/** What protect sealed into `blob`, or nothing when the key file is missing or unfit, or the
    blob was made with another key, for another purpose, or changed in any byte. Never
    makes or changes a key. */
std::optional<juce::MemoryBlock> unprotect (const juce::MemoryBlock& blob, const juce::String& purpose, const juce::File& folder);
}
