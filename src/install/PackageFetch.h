#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** How fetching a package into a file ended. */
enum class FetchOutcome
{
    fetched,
    notAuthorised,  // the server answered 401 or 403
    couldNotFetch,  // no answer, another status, cut short, stalled, or no such file
    couldNotWrite   // the destination file couldn't be created or written
};

/** Where to fetch from and how to report it. */
struct FetchRequest
{
    juce::String source;                     // a web address or an absolute file path
    juce::File destination;                  // replaced by the fetched bytes
    juce::String extraHeader;                // one "Name: value" line, or empty
    juce::int64 catalogSize = 0;             // the catalog's byte count; below 1 means unknown
    std::function<void (float)> onProgress;  // 0 to 1, after each chunk; may be empty
    std::function<bool()> shouldStop;        // true ends the transfer early (the Hub is closing); may be empty
};

/** Copies a package from a web server or a local file into `destination`, streaming it in
    chunks so the package is never held whole. Blocks; call it off the message thread. */
[[nodiscard]] FetchOutcome fetchPackage (const FetchRequest& request);

/** The progress value after `received` bytes: measured against the catalog's size when it
    is 1 or more, otherwise against the announced length; a total below 2 counts as 1 byte.
    Always between 0 and 1. */
float packageProgress (juce::int64 received, juce::int64 catalogSize, juce::int64 announcedLength);
