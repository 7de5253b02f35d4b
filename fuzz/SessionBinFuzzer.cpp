// session.bin as the Hub loads it at start: the sealed-blob opener with a fixed key in the
// data folder, and the JSON sealed inside it. An input whose first byte is even is the file
// itself (so the opener sees damaged, cut and foreign blobs); one whose first byte is odd is
// the JSON, sealed with the folder's key first, so that the reader behind the opener is
// fed too.

#include "FuzzScratch.h"
#include "platform/FileModes.h"
#include "platform/UserSecrets.h"
#include "shop/SessionFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
// What SessionFile seals its blobs for; it must stay the same as there, which the first
// call checks.
const juce::String sessionPurpose { "VORN AUDIO Hub session" };

juce::File makeDataFolder()
{
    const auto folder = FuzzScratch::folder().getChildFile ("data");
    const auto key = folder.getChildFile (UserSecrets::keyFileName);
    uint8_t fixedKey[32];
    for (size_t i = 0; i < sizeof (fixedKey); ++i)
        fixedKey[i] = (uint8_t) (i * 7 + 1);

    if (! FuzzScratch::write (key, fixedKey, sizeof (fixedKey)) || ! FileModes::setMode (folder, 0700) || ! FileModes::setMode (key, 0600))
        __builtin_trap();
    return folder;
}

bool writeSealed (const juce::File& folder, const juce::MemoryBlock& plain)
{
    const auto blob = UserSecrets::protect (plain, sessionPurpose, folder);
    return ! blob.isEmpty() && FuzzScratch::write (folder.getChildFile (Shop::SessionFile::fileName), static_cast<const uint8_t*> (blob.getData()), blob.getSize());
}

const juce::File& dataFolder()
{
    static const auto folder = [] {
        const auto made = makeDataFolder();
        const juce::String known (R"({"customer": "c-1", "name": "Ada", "email": "ada@example.com", "refresh": "r-1"})");
        if (! writeSealed (made, juce::MemoryBlock (known.toRawUTF8(), known.getNumBytesAsUTF8()))
            || Shop::SessionFile::load (made).refreshToken != "r-1")
            __builtin_trap();  // sealed for another purpose than SessionFile's: the JSON would never be reached
        return made;
    }();
    return folder;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto& folder = dataFolder();
    const bool isSealedJson = (data[0] & 1) != 0;
    const auto written = isSealedJson ? writeSealed (folder, juce::MemoryBlock (data + 1, size - 1))
                                      : FuzzScratch::write (folder.getChildFile (Shop::SessionFile::fileName), data + 1, size - 1);
    if (! written)
        return 0;

    const auto session = Shop::SessionFile::load (folder);

    // Only the JSON sealed with this folder's key can sign anybody in.
    if (session.isSignedIn() && ! isSealedJson)
        __builtin_trap();
    if (session.accessToken.isNotEmpty() || session.tester || session.expiresAt != 0)
        __builtin_trap();  // the file never holds these
    return 0;
}
