#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** How fetching a package into a file ended. */
enum class FetchOutcome
{
    fetched,
    notAuthorised,  // the server answered 401 or 403
    couldNotFetch,  // no answer, another status, cut short too often, or no such file
    couldNotWrite,  // the destination file couldn't be created or written
    stopped         // shouldStop said so
};

/** Another try is about to start after the connection failed part-way. */
struct FetchRetry
{
    int tryNumber = 2;     // the try about to start
    int tries = 5;         // the most there will be
    int percentKept = 0;   // how much of the package the next try needn't fetch again
    juce::String reason;   // "the connection dropped", ...
};

/** How often a package is tried, and the pause before each new try, which doubles. */
struct RetryPlan
{
    int tries = 5;
    int firstPauseMs = 1000;
};

/** Where to fetch from and how to report it. */
struct FetchRequest
{
    juce::String source;                     // a web address or an absolute file path
    juce::File destination;                  // replaced by the fetched bytes
    juce::String extraHeader;                // one "Name: value" line, or empty
    juce::int64 catalogSize = 0;             // the catalog's byte count; below 1 means unknown
    std::function<void (float)> onProgress;  // 0 to 1, after each chunk; may be empty
    std::function<bool()> shouldStop;        // true ends the transfer at once; may be empty
    std::function<void (const FetchRetry&)> onRetry;  // before each new try; may be empty
    RetryPlan retries;
    /** When not empty, `destination` holds the start of this package from an earlier try,
        which gave this validator: the fetch continues it instead of starting over. */
    juce::String continueValidator;
};

/** What was fetched: the outcome and, when fetched, the SHA-256 of the file's bytes (as
    64 lower-case hexadecimal digits) and their count. A web fetch that broke off gives the
    bytes it left in the file and the server's validator for them, so a later fetch can
    continue them. */
struct FetchResult
{
    FetchOutcome outcome = FetchOutcome::couldNotFetch;
    juce::String sha256;
    juce::int64 size = 0;
    juce::String validator;
    juce::int64 keptBytes = 0;
};

/** Copies a package from a web server or a local file into `destination`, streaming it in
    chunks so the package is never held whole, and working out its digest on the way.

    A web transfer that is cut, reset or stalls part-way is tried again after a pause, for
    the rest only: a range request that names the first answer's validator, so a file that
    changed meanwhile comes whole instead of being spliced. Blocks; call it off the
    message thread. */
[[nodiscard]] FetchResult fetchPackage (const FetchRequest& request);

/** The progress value after `received` bytes: measured against the catalog's size when it
    is 1 or more, otherwise against the announced length; a total below 2 counts as 1 byte.
    Always between 0 and 1. */
float packageProgress (juce::int64 received, juce::int64 catalogSize, juce::int64 announcedLength);
