#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/** The temporary folder of one fuzzing process: made on first use, removed when the process
    ends normally (a crash leaves it for looking at). Targets whose parser reads a file write
    each input into it, so the real reading code runs. */
class FuzzScratch final
{
public:
    /** The process's own folder under the system's temporary folder. */
    static const juce::File& folder();

    /** A new, empty folder inside `folder()`, for targets that must start each input clean. */
    static juce::File freshFolder();

    /** Replaces `file` with exactly these bytes, making its folder first. False when it
        could not be written (then the input is skipped). */
    static bool write (const juce::File& file, const uint8_t* data, size_t size);

private:
    FuzzScratch() = delete;
};
