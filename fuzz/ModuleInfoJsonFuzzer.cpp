// A bundle's moduleinfo.json as the installed scan reads it from the disk, checked against
// the same search over the whole text in memory.

#include "FuzzScratch.h"
#include "local/InstalledScan.h"
#include "platform/OutsideText.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
/** The scan reads the file in 8 KiB pieces; this many bytes ahead of the input put its
    start just before the end of the first piece, so a key near the start straddles it. */
constexpr size_t paddingAcrossPieces = 8192 - 4;

void checkBundleVersion (const juce::File& bundle, const uint8_t* data, size_t size)
{
    if (! FuzzScratch::write (bundle.getChildFile ("Contents/Resources/moduleinfo.json"), data, size))
        return;

    const auto version = readBundleVersion (bundle);

    // Where the bytes are UTF-8 text without a zero byte, reading in pieces and searching
    // the whole text must agree exactly.
    const bool isPlainText = OutsideText::isUtf8 (data, size) && std::find (data, data + size, 0) == data + size;
    if (isPlainText && version != findModuleInfoVersion (OutsideText::fromUtf8 (data, size)))
        __builtin_trap();
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto bundle = FuzzScratch::folder().getChildFile ("Corvale One.vst3");
    checkBundleVersion (bundle, data, size);

    std::vector<uint8_t> padded (paddingAcrossPieces, ' ');
    padded.insert (padded.end(), data, data + size);
    checkBundleVersion (bundle, padded.data(), padded.size());
    return 0;
}
