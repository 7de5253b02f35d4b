// The job file's text as the apply step reads it, and the same entries written out by the
// worker and read back, which must give them unchanged.

#include "install/apply/JobFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The apply step decodes the file's bytes as File::loadFileAsString would.
    const auto loaded = JobFile::entriesFromText (juce::String::createStringFromData (data, (int) size));
    if (loaded.entries.empty() != loaded.error.isNotEmpty())
        __builtin_trap();

    // What the worker writes, the apply step must read back as the same entries.
    const auto written = juce::JSON::toString (JobFile::toJson (loaded.entries), false);
    const auto reread = JobFile::entriesFromText (written);
    if (reread.entries != loaded.entries)
        __builtin_trap();
    return 0;
}
