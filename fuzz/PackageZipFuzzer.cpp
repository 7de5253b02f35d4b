// A package's bytes as a zip file through the unpacker, into a fresh folder laid out as the
// download step lays it out. Nothing may land beside the unpacked folder, and no file may
// come out with more than the plain permission bits.

#include "FuzzScratch.h"
#include "install/unpack/ZipUnpack.h"
#include "platform/FileModes.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
/** True when `folder` holds nothing but entries with these names (hidden ones included). */
bool holdsOnly (const juce::File& folder, const juce::StringArray& names)
{
    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        if (! names.contains (child.getFileName()))
            return false;
    return true;
}

bool hasOnlyPlainPermissions (const juce::File& unpacked)
{
    for (const auto& entry : juce::RangedDirectoryIterator (unpacked, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        if (! FileModes::isSymbolicLink (file) && (FileModes::getMode (file) & 07000) != 0)
            return false;
    }
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto run = FuzzScratch::freshFolder();
    const auto work = run.getChildFile ("corvale-one");
    const auto package = work.getChildFile ("package.zip");
    const auto unpacked = work.getChildFile ("unpacked");

    if (FuzzScratch::write (package, data, size))
    {
        (void) unpackZip (package, unpacked);

        if (! holdsOnly (run, { "corvale-one" }) || ! holdsOnly (work, { "package.zip", "unpacked" }))
            __builtin_trap();  // an entry got out of the unpacked folder
        if (unpacked.isDirectory() && ! hasOnlyPlainPermissions (unpacked))
            __builtin_trap();
    }

    run.deleteRecursively (false);
    return 0;
}
