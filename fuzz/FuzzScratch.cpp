/*
 * Gives fuzz targets a scratch folder, created on first use by a function-local static and deleted
 * by its destructor at normal exit.
 */
#include "FuzzScratch.h"

namespace
{
struct Scratch
{
    Scratch()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorn-fuzz-", {}, false))
    {
        folder.createDirectory();
    }

    ~Scratch() { folder.deleteRecursively (false); }

    juce::File folder;
};
}

const juce::File& FuzzScratch::folder()
{
    static const Scratch scratch;
    return scratch.folder;
}

juce::File FuzzScratch::freshFolder()
{
    static int count = 0;
    auto fresh = folder().getChildFile ("run-" + juce::String (++count));
    fresh.deleteRecursively (false);
    fresh.createDirectory();
    return fresh;
}

bool FuzzScratch::write (const juce::File& file, const uint8_t* data, size_t size)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    // The stream opens an existing file at its end, so without rewinding and truncating, a shorter
    // input would keep old bytes.
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;
    if (size > 0 && ! out.write (data, size))
        return false;
    // Buffered bytes may fail only when flushed, so the status is read afterwards.
    out.flush();
    return out.getStatus().wasOk();
}
