/*
 * Covers the job file that carries entries to the elevated step and the result file that carries
 * its verdict back. Entries are written, read again and compared, and unusable input of several
 * kinds must end in the same "The job was empty" error with no entries. The result half checks the
 * file's name, its exact contents and how its text becomes an error, where an empty error means
 * success.
 */
#include "install/apply/JobFile.h"

#include "support/JucePrinters.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Together with appRemoval this gives each field a non-empty value at least once: version, bundle,
// from and replaces are set here, app and exe there. A field lost in writing or reading therefore
// shows up in the comparison.
JobEntry pluginInstall()
{
    // clang-format off
    return { "install", "vorn.glass", "2.1.0", "Glass Verb.vst3", "", "",
             "/home/someone/.cache/TevAudioHub/unpacked/Glass Verb.vst3", { "GlassVerb.vst3", "Glass.vst3" } };
    // clang-format on
}

JobEntry appRemoval()
{
    // Quotes, backslashes and non-ASCII text must survive the JSON round trip.
    return { "remove", "vorn.studio", "", "", juce::String::fromUTF8 ("Elvarin \"Studio\" \xc3\xa9"), "bin\\elvarin", "", {} };
}

TEST (JobFile, WritesEveryKeyInOrderAndReadsTheSameEntriesBack)
{
    TempFolder root;
    // The number becomes part of the name and needs more than 32 bits, so a narrowed value would
    // show in the file name checked below.
    const auto jobFile = JobFile::jobFileIn (root.get(), 1765642805123);
    const std::vector<JobEntry> entries { pluginInstall(), appRemoval() };

    ASSERT_TRUE (JobFile::writeJobFile (jobFile, entries));

    EXPECT_EQ (jobFile.getFileName(), "job-1765642805123.json");
    const auto text = jobFile.loadFileAsString();
    EXPECT_TRUE (text.containsChar ('\n')) << "the multi-line form";

    // Starting at -1 lets the first key stand anywhere. A missing key fails too, because indexOf
    // then returns -1, which is not greater than previous. The quotes in each key keep a value
    // that contains the same word from matching.
    int previous = -1;
    for (const auto* key : { "\"action\"", "\"product\"", "\"version\"", "\"bundle\"", "\"app\"", "\"exe\"", "\"from\"", "\"replaces\"" })
    {
        const auto at = text.indexOf (key);
        EXPECT_GT (at, previous) << key;
        previous = at;
    }

    const auto loaded = JobFile::loadJobFile (jobFile);
    EXPECT_EQ (loaded.error, "");
    ASSERT_EQ (loaded.entries.size(), 2u);
    EXPECT_EQ (loaded.entries[0], entries[0]);
    EXPECT_EQ (loaded.entries[1], entries[1]);

    // An empty replaces list is still written, as an empty array.
    EXPECT_TRUE (juce::JSON::parse (text)[1].getProperty ("replaces", {}).isArray());
}

TEST (JobFile, NothingRunnableIsTheEmptyJob)
{
    TempFolder root;
    // Some of these are valid JSON of the wrong shape: a lone object, a lone string and an array
    // without entries. They must give the same error as text that doesn't parse.
    const char* texts[] = { "", "not JSON at all", "{ \"action\": \"install\" }", "[]", "[ 1, 2", "\"install\"",
                            // a number beyond 64 bits
                            "[{ \"action\": \"install\", \"version\": -9223372036854775809 }]" };

    for (const auto* text : texts)
    {
        const auto loaded = JobFile::loadJobFile (root.write ("job-1.json", text));
        EXPECT_EQ (loaded.error, "The job was empty") << text;
        EXPECT_TRUE (loaded.entries.empty()) << text;
    }

    EXPECT_EQ (JobFile::loadJobFile (root / "missing.json").error, "The job was empty");
    EXPECT_EQ (JobFile::loadJobFile (root.get()).error, "The job was empty") << "a folder is no job file";
}

TEST (JobFile, AFileWhoseTextEndsInHalfALetterIsTheEmptyJob)
{
    // The framework's text reader keeps a lead byte before a zero byte as UTF-8; the parser
    // then stepped over the end of the text and read on to the "]" behind it.
    TempFolder root;
    const char bytes[] = "[{\"action\": \"remove\", \"product\": \"x\"}\xcb\0]";
    const auto jobFile = root / "job-1.json";
    // Written as counted bytes, because a text write would end at the zero byte in the middle. The
    // - 1 drops just the terminator that the string literal adds at its end.
    ASSERT_TRUE (jobFile.replaceWithData (bytes, sizeof (bytes) - 1));

    const auto loaded = JobFile::loadJobFile (jobFile);
    EXPECT_EQ (loaded.error, "The job was empty");
    EXPECT_TRUE (loaded.entries.empty());
}

TEST (JobFile, ReadsEveryValueAsTextAndMissingKeysAsEmpty)
{
    const auto entries = JobFile::readJobFile (juce::JSON::parse (
        R"([ { "action": "install", "version": 3, "replaces": [ "A.vst3", 7 ] },
             "not an object",
             { "product": { "nested": true }, "replaces": "A.vst3" } ])"));

    // The element that is no object still takes its place as an empty entry, so the entries keep
    // the positions they had in the array.
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].action, "install");
    EXPECT_EQ (entries[0].version, "3");
    EXPECT_EQ (entries[0].product, "");
    EXPECT_EQ (entries[0].replaces, juce::StringArray ({ "A.vst3", "7" }));
    EXPECT_EQ (entries[1], JobEntry {});
    EXPECT_EQ (entries[2].product, "") << "an object is not a text";
    EXPECT_TRUE (entries[2].replaces.isEmpty()) << "replaces must be an array";
}

TEST (JobFile, ResultFileSitsBesideTheJobAndHoldsOkOrTheError)
{
    TempFolder root;
    const auto jobFile = root / "job-42.json";

    EXPECT_EQ (JobFile::resultFileFor (jobFile), root / "job-42.result");

    // An empty error stands for success and is written as "ok". The second write below must
    // replace these bytes, not add to them.
    ASSERT_TRUE (JobFile::writeResultFile (jobFile, {}));
    EXPECT_EQ (JobFile::resultFileFor (jobFile).loadFileAsString(), "ok");

    const juce::String error ("Glass Verb is in use. Close it (or your music software) and try again");
    ASSERT_TRUE (JobFile::writeResultFile (jobFile, error));
    EXPECT_EQ (JobFile::resultFileFor (jobFile).loadFileAsString(), error) << "no line break after the text";
}

TEST (JobFile, ReadsTheResultTextAsTheWorkerDoes)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        { "ok", "" },
        { "ok\n", "ok\n" },  // only exactly "ok" is success
        { "OK", "OK" },
        { "", "The install didn't finish" },  // the step ended without a verdict
        { "The job was empty", "The job was empty" },
    };

    // Text other than "ok" and the empty text comes back unchanged, line break included: "ok\n" is
    // an error that reads "ok\n".
    for (const auto& c : cases)
        EXPECT_EQ (JobFile::errorFromResultText (c.text), c.error) << "\"" << c.text << "\"";
}
}
