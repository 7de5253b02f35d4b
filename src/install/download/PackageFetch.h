#pragma once

#include "install/StopSignal.h"

#include <juce_core/juce_core.h>

#include <functional>

/** How fetching a package into a file ended. */
enum class FetchOutcome
{
    fetched,
    notAuthorised,  // the server answered 401 or 403
    couldNotFetch,  // no answer, another status, cut short too often, or no such file
    couldNotWrite,  // the destination file couldn't be created or written
    tooLarge,       // the package grew (or was announced) past its expected size
    stopped         // the request's stop signal was raised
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
    /** The package's byte count as the catalog (or the shop) gives it; below 1 means
        unknown. Progress is measured against it, and the package never grows past it. */
    juce::int64 expectedSize = 0;
    std::function<void (float)> onProgress;  // 0 to 1, after each chunk; may be empty
    /** Raised, it ends the transfer and the pause before another try at once; may be null. */
    const StopSignal* stop = nullptr;
    std::function<void (const FetchRetry&)> onRetry;  // before each new try; may be empty
    RetryPlan retries;
    /** When not empty, `destination` holds the start of this package from an earlier try,
        which gave this validator: the fetch continues it instead of starting over. */
    juce::String continueValidator;
    /** Whether a transfer that broke off may be continued at all. Only a package whose
        digest is known may be: nothing else would notice a wrong splice. Without it every
        new try starts the file over and nothing is left for a later fetch. */
    bool mayContinue = false;
};

/** What was fetched: the outcome and, when fetched, the SHA-256 of the file's bytes (as
    64 lower-case hexadecimal digits) and their count. A web fetch that broke off (and may be
    continued) gives the bytes it left in the file and the server's validator for them, so a
    later fetch can continue them. */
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

    A web transfer that is cut, reset or stalls part-way, or a partial answer that ends
    before the file does, is tried again after a pause, for the rest only: a range request
    that names the first answer's validator. A partial answer continues the file only when
    it carries that same validator and starts where the file ends; anything else starts the
    file over, so two files are never joined, whatever a server or cache does with If-Range.
    Blocks; call it off the message thread. */
[[nodiscard]] FetchResult fetchPackage (const FetchRequest& request);

/** The progress value after `received` bytes: measured against the expected size when it
    is 1 or more, otherwise against the announced length; a total below 2 counts as 1 byte.
    Always between 0 and 1. */
float packageProgress (juce::int64 received, juce::int64 expectedSize, juce::int64 announcedLength);
