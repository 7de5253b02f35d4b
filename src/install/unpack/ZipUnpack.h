#pragma once

#include <juce_core/juce_core.h>

class LanePool;

/** Unpacks a zip file into a folder with JUCE's zip reader, entry by entry and overwriting
    what is there. The reader refuses entries that would land outside the folder or pass
    through a symbolic link on the way, and restores link entries as links. On top of that
    each file gets back the Unix permission bits stored in its entry, so programs stay
    executable. An entry whose name is not UTF-8 text fails too, and so does a link entry
    longer than a path can be. Before anything is written, every link must stay inside its
    bundle and no entry may lie below a link (ZipLinks). Stops at the first entry that fails
    and returns the reader's message; empty on success.

    Large files inflate on the `lanes` given, one lane per core, each with a reader of its
    own; without lanes (null) everything is written on the calling thread. */
[[nodiscard]] juce::String unpackZip (const juce::File& zipFile, const juce::File& targetFolder, LanePool* lanes = nullptr);

/** The bytes the zip's entries say they unpack to; 0 when it can't be read as a zip. */
juce::int64 unpackedSizeOf (const juce::File& zipFile);
