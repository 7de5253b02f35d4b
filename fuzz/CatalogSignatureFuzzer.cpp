// The catalog's ".sig" file through the signature check, with the key built into this
// build (the maker's own in the fuzz build), over a fixed small catalog.

#include "catalog/CatalogSignature.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::String catalogText (R"({"products": [{"id": "marlow", "bundle": "Marlow.vst3"}]})");
    static const juce::MemoryBlock catalog (catalogText.toRawUTF8(), catalogText.getNumBytesAsUTF8());

    // Nobody holds the maker's private key here: no input may pass.
    if (Catalog::verifySignatureFile (catalog, juce::MemoryBlock (data, size)))
        __builtin_trap();
    return 0;
}
