// The result file the apply step leaves, as the worker reads it back from the disk.

#include "FuzzScratch.h"
#include "install/apply/JobFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto jobFile = JobFile::jobFileIn (FuzzScratch::folder(), 1700000000000);
    const auto resultFile = JobFile::resultFileFor (jobFile);
    if (! FuzzScratch::write (resultFile, data, size))
        return 0;

    (void) JobFile::errorFromResultText (resultFile.loadFileAsString());
    return 0;
}
