/*
 * Turns job entries into JSON text and back, and handles the short result and notes files that lie
 * beside the job file. Writing goes through toJson and writeJobFile; reading goes from loadJobFile
 * through entriesFromText to readJobFile. The result and notes paths derive from the job file's
 * path, so a caller needs to know only that one.
 */
#include "install/apply/JobFile.h"

#include "platform/OutsideJson.h"

namespace JobFile
{
namespace
{
    juce::String textOf (const juce::var& object, const char* key)
    {
        const auto value = object.getProperty (key, {});
        // A nested object or array gives empty text instead of its string form, while a number
        // still passes: 12 reads as "12".
        return value.isVoid() || value.isObject() || value.isArray() ? juce::String() : value.toString();
    }

    juce::StringArray textsOf (const juce::var& object, const char* key)
    {
        juce::StringArray texts;

        // A single string in place of the array gives no names; it is not taken as a list of one.
        if (const auto* array = object.getProperty (key, {}).getArray())
            for (const auto& item : *array)
                texts.add (item.toString());

        return texts;
    }
}

juce::File jobFileIn (const juce::File& tempFolder, juce::int64 millisecondsSince1970)
{
    // 1700000000000 gives job-1700000000000.json, and from that come job-1700000000000.result and
    // job-1700000000000.notes.
    return tempFolder.getChildFile ("job-" + juce::String (millisecondsSince1970) + ".json");
}

juce::File resultFileFor (const juce::File& jobFile)
{
    return jobFile.withFileExtension (".result");
}

juce::var toJson (const std::vector<JobEntry>& entries)
{
    juce::Array<juce::var> array;

    for (const auto& entry : entries)
    {
        juce::Array<juce::var> replaces;
        for (const auto& name : entry.replaces)
            replaces.add (name);

        auto* object = new juce::DynamicObject();
        object->setProperty ("action", entry.action);
        object->setProperty ("product", entry.product);
        object->setProperty ("version", entry.version);
        object->setProperty ("bundle", entry.bundle);
        object->setProperty ("app", entry.app);
        object->setProperty ("exe", entry.exe);
        object->setProperty ("from", entry.from);
        object->setProperty ("replaces", replaces);
        array.add (juce::var (object));
    }

    return array;
}

bool writeJobFile (const juce::File& jobFile, const std::vector<JobEntry>& entries)
{
    return jobFile.replaceWithText (juce::JSON::toString (toJson (entries), false), false, false, "\n");
}

std::vector<JobEntry> readJobFile (const juce::var& parsedJobFile)
{
    std::vector<JobEntry> entries;

    // The braces below fill JobEntry by position, so the order must match its fields. The first
    // seven are all strings, so swapping two would still compile.
    if (const auto* array = parsedJobFile.getArray())
        for (const auto& item : *array)
            entries.push_back ({ textOf (item, "action"), textOf (item, "product"), textOf (item, "version"),
                                 textOf (item, "bundle"), textOf (item, "app"), textOf (item, "exe"),
                                 textOf (item, "from"), textsOf (item, "replaces") });

    return entries;
}

Loaded entriesFromText (const juce::String& jobText)
{
    juce::var parsed;

    // Back to void after a failure, so that readJobFile finds no array and the job ends as empty.
    if (OutsideJson::parse (jobText, parsed).failed())
        parsed = juce::var();

    auto entries = readJobFile (parsed);

    // Only the number of elements counts: [{}] gives one entry with empty texts and passes.
    if (entries.empty())
        return { {}, emptyJobText };

    return { std::move (entries), {} };
}

Loaded loadJobFile (const juce::File& jobFile)
{
    return entriesFromText (jobFile.existsAsFile() ? jobFile.loadFileAsString() : juce::String());
}

juce::String resultText (const juce::String& error)
{
    // Never empty, because errorFromResultText takes an empty file for a step that didn't finish.
    return error.isEmpty() ? juce::String ("ok") : error;
}

bool writeResultFile (const juce::File& jobFile, const juce::String& error)
{
    return resultFileFor (jobFile).replaceWithText (resultText (error), false, false, nullptr);
}

juce::File notesFileFor (const juce::File& jobFile)
{
    return jobFile.withFileExtension (".notes");
}

juce::String notesText (const juce::StringArray& notes)
{
    juce::Array<juce::var> array;
    for (const auto& note : notes)
        array.add (note);
    return juce::JSON::toString (array, true);
}

juce::StringArray notesFromText (const juce::String& text)
{
    juce::StringArray notes;
    const auto parsed = OutsideJson::parse (text);
    // Elements that aren't strings are skipped: ["a", 3] gives only "a".
    if (const auto* array = parsed.getArray())
        for (const auto& note : *array)
            if (note.isString())
                notes.add (note.toString());
    return notes;
}

juce::String errorFromResultText (const juce::String& resultText)
{
    // Compared exactly, so "ok" followed by a line break would count as an error text.
    if (resultText == "ok")
        return {};
    if (resultText.isEmpty())
        return unfinishedText;
    return resultText;
}
}
