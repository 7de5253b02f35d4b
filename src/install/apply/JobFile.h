#pragma once

#include "install/apply/JobEntry.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The job file that hands a job's entries to the administrator step, and the result file
    that step leaves next to it. */
namespace JobFile
{
/** What the apply step reports when it has nothing it can run. */
inline constexpr const char* emptyJobText = "The job was empty";
/** What the worker reports when the apply step left no verdict. */
inline constexpr const char* unfinishedText = "The install didn't finish";

/** hubTempFolder + "job-" + milliseconds since 1970 + ".json". */
juce::File jobFileIn (const juce::File& tempFolder, juce::int64 millisecondsSince1970);

/** The job file with its extension replaced by ".result". */
juce::File resultFileFor (const juce::File& jobFile);

/** The entries as the job file's JSON: an array of objects, each with all eight keys in
    the order action, product, version, bundle, app, exe, from, replaces. */
juce::var toJson (const std::vector<JobEntry>& entries);

/** Writes the job file in the multi-line form, replacing an earlier one. Returns false
    when it could not be written. */
[[nodiscard]] bool writeJobFile (const juce::File& jobFile, const std::vector<JobEntry>& entries);

/** One entry per element of a parsed job file, in order; none when it is not an array.
    Every key reads as text (missing keys and non-object elements give empty texts). */
[[nodiscard]] std::vector<JobEntry> readJobFile (const juce::var& parsedJobFile);

struct Loaded
{
    std::vector<JobEntry> entries;
    juce::String error;  // emptyJobText when nothing can be run, else empty
};

/** The entries of a job file's text; emptyJobText when it is not JSON or has no entries. */
[[nodiscard]] Loaded entriesFromText (const juce::String& jobText);

/** Reads and parses a job file from disk. A missing, unreadable or non-JSON file, or
    one without entries, gives emptyJobText and no entries. */
[[nodiscard]] Loaded loadJobFile (const juce::File& jobFile);

/** What the result file holds: "ok" for an empty error, else the error itself, with no
    line break. */
[[nodiscard]] juce::String resultText (const juce::String& error);

[[nodiscard]] bool writeResultFile (const juce::File& jobFile, const juce::String& error);

/** The job file with its extension replaced by ".notes": what the apply step has to tell
    besides its result (the Hub's own files it had to set aside), for the status line. */
juce::File notesFileFor (const juce::File& jobFile);

/** The notes file's text: a JSON array of the texts. */
[[nodiscard]] juce::String notesText (const juce::StringArray& notes);

/** The texts a notes file's text holds; none for anything else. */
[[nodiscard]] juce::StringArray notesFromText (const juce::String& text);

/** The worker's reading of a result file's text: exactly "ok" is success (empty),
    nothing at all is unfinishedText, anything else is the error as written. */
[[nodiscard]] juce::String errorFromResultText (const juce::String& resultText);
}
