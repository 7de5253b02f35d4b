#pragma once

#include <juce_core/juce_core.h>

/** Unpacks a zip file into a folder with JUCE's zip reader, entry by entry and overwriting
    what is there. The reader refuses entries that would land outside the folder or pass
    through a symbolic link on the way, and restores link entries as links. On top of that
    each file gets back the Unix permission bits stored in its entry, so programs stay
    executable. An entry whose name is not UTF-8 text fails too, and so does a link entry
    longer than a path can be. Before anything is written, every link must stay inside its
    bundle and no entry may lie below a link (ZipLinks). Stops at the first entry that fails
    and returns the reader's message; empty on success. */
[[nodiscard]] juce::String unpackZip (const juce::File& zipFile, const juce::File& targetFolder);

/** The bytes the zip's entries say they unpack to; 0 when it can't be read as a zip. */
juce::int64 unpackedSizeOf (const juce::File& zipFile);
