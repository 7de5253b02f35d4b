// vorn-demo-content: makes the demo catalog with its pictures and packages, or a large
// made-up catalog for benchmarks.
//
//   vorn-demo-content --site DIR --developer DIR --studio-program FILE [--key PEM]
//                     [--real-bundle ID-VERSION=BUNDLE]...
//   vorn-demo-content --products N --out DIR [--key PEM]

#include "DemoSiteWriter.h"
#include "LargeCatalog.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Adds up the files in all subfolders; folders themselves count for nothing.
juce::int64 folderBytes (const juce::File& folder)
{
    juce::int64 total = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        total += entry.getFileSize();
    return total;
}

/** The word after option ("--site DIR"), or empty. */
juce::String optionValue (const juce::StringArray& arguments, const char* option)
{
    // StringArray gives an empty string past its end, so an option that is the last word reads the
    // same as one that is absent.
    const auto index = arguments.indexOf (option);
    return index >= 0 ? arguments[index + 1] : juce::String();
}

juce::File fileOption (const juce::StringArray& arguments, const char* option)
{
    const auto value = optionValue (arguments, option);
    // getChildFile resolves a relative path against the working directory and keeps an absolute
    // one as it is. An absent option gives an empty File, which main tests for.
    return value.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (value);
}

// Returns the exit code, so that main can report and leave in one statement.
int fail (const juce::String& message)
{
    std::cerr << "vorn-demo-content: " << message << std::endl;
    return 1;
}
}

int main (int argc, char* argv[])
{
    // Fonts and image encoders need JUCE started; no display is used.
    juce::ScopedJuceInitialiser_GUI juceStarted;
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto key = fileOption (arguments, "--key");
    const auto started = juce::Time::getMillisecondCounterHiRes();

    // Tested first, so the site options are ignored when --products is present.
    if (arguments.contains ("--products"))
    {
        // A missing or non-numeric count becomes 0, which writeLargeCatalog refuses with its own
        // message.
        const auto count = optionValue (arguments, "--products").getIntValue();
        const auto folder = fileOption (arguments, "--out");
        if (folder == juce::File())
            return fail ("--products needs --out DIR");
        if (auto error = writeLargeCatalog (count, folder, key); error.isNotEmpty())
            return fail (error);

        std::cout << "large catalog: " << count << " products, catalog.json "
                  << folder.getChildFile ("catalog.json").getSize() << " bytes, "
                  << (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0 << " s" << std::endl;
        return 0;
    }

    DemoSiteOptions options;
    options.siteFolder = fileOption (arguments, "--site");
    options.developerFolder = fileOption (arguments, "--developer");
    options.studioProgram = fileOption (arguments, "--studio-program");
    options.signingKey = key;
    // --real-bundle may be repeated, so the words are scanned here instead of through optionValue,
    // which finds just the first. The bound keeps i + 1 inside the list.
    for (int i = 0; i + 1 < arguments.size(); ++i)
    {
        // --real-bundle <id>-<version>=<bundle folder>
        if (arguments[i] != "--real-bundle")
            continue;
        const auto word = arguments[i + 1];
        // Splits at the first "=", so the path may contain more of them: "abc-1.2.0=/tmp/a=b.vst3"
        // gives the key "abc-1.2.0" and the path "/tmp/a=b.vst3". The path goes straight to
        // juce::File, which expects an absolute one. A key given twice keeps the last bundle.
        options.realBundles[word.upToFirstOccurrenceOf ("=", false, false)] = juce::File (word.fromFirstOccurrenceOf ("=", false, false));
    }

    // The key is the one option that may be left out.
    if (options.siteFolder == juce::File() || options.developerFolder == juce::File() || options.studioProgram == juce::File())
        return fail ("usage: --site DIR --developer DIR --studio-program FILE [--key PEM], or --products N --out DIR [--key PEM]");

    if (auto error = writeDemoSite (options); error.isNotEmpty())
        return fail (error);

    // Covers both no --key and a --key naming no file; neither is an error, and the exit code
    // stays 0.
    if (! key.existsAsFile())
        std::cout << "demo content: no signing key, so the web catalog is unsigned "
                     "(configure with -DVORN_HUB_DEV_KEY=ON to sign it)"
                  << std::endl;

    // Whole KB, rounded down. The web figure covers hub/ alone, so the shop packages and releases
    // beside it aren't in it.
    std::cout << "demo content: " << folderBytes (options.siteFolder.getChildFile ("hub")) / 1024 << " KB web copy, "
              << folderBytes (options.developerFolder) / 1024 << " KB developer copy, "
              << (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0 << " s" << std::endl;
    return 0;
}
