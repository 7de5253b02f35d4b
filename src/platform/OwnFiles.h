#pragma once

#include <juce_core/juce_core.h>

/** The small JSON files the Hub keeps for itself (installed.json, the kept versions, the
    catalog dates it took, the install choice, an open purchase), all read by one reader
    and written one way.

    Each is written as a whole new file beside the old one, flushed to the disk and renamed
    over it, so a crash or a full disk leaves the old file or the new one, never half of one.

    A file that is there but can't be read (not JSON, not an object, larger than
    largestFile, a folder, not readable by this user) is never replaced unseen: reading it
    for a change renames it within its folder to "<name>.unreadable-<local date and
    time>.json", so everything it held is kept, and leaves a report for the status line.
    An empty file holds nothing and reads as an empty one. */
namespace OwnFiles
{
/** Larger than any file the Hub writes; a larger one is unreadable. */
inline constexpr juce::int64 largestFile = 4 * 1024 * 1024;

/** What reading a file for a change found. */
struct Reading
{
    juce::var object;  // the file's object; an empty object when it was missing or unreadable
    bool wasUnreadable = false;
    juce::File keptAs;  // where an unreadable file now is; none when it couldn't be moved
};

/** Reads a file the caller may write again. An unreadable one is set aside as above and
    reported; when it can't be moved it is reported too, `keptAs` stays empty and the
    caller must leave it alone. `now` names the copy. Any thread. */
[[nodiscard]] Reading read (const juce::File& file, juce::Time now = juce::Time::getCurrentTime());

/** Reads without changing or reporting anything, for a reader that only looks (the
    installed-products scan, whose files may belong to the administrator): the file's
    object, or void when it is missing or unreadable. */
[[nodiscard]] juce::var look (const juce::File& file);

/** Writes the object (the framework's multi-line JSON and a line end) as the file's whole
    new content, readable by everyone, making its folder first. False when it couldn't; the
    old file is then as it was. */
[[nodiscard]] bool write (const juce::File& file, const juce::var& object);

/** The status line's texts about files set aside since the last call, oldest first. Any
    thread; the Hub shows them once no job is running. */
[[nodiscard]] juce::StringArray takeReports();

/** Adds a report made elsewhere: the administrator's step hands its own back. */
void addReport (const juce::String& text);

/** "installed.json couldn't be read, so it was kept as
    installed.unreadable-2026-12-14-101500.json in /var/lib/TevAudio/Hub". */
[[nodiscard]] juce::String setAsideText (const juce::File& file, const juce::File& keptAs);
}
