#pragma once

#include <juce_core/juce_core.h>

/** Small package zips for failure tests, built in memory. */
namespace ZipFixtures
{
/** A zip with one short text file per entry name, in order. Names are stored exactly as
    given ("../evil.txt" stays a name that climbs out of the folder it is unpacked into). */
/** The zip the builder makes; empty when it couldn't. */
inline juce::MemoryBlock written (juce::ZipFile::Builder& builder)
{
    juce::MemoryBlock zip;
    juce::MemoryOutputStream out (zip, false);
    if (! builder.writeToStream (out, nullptr))
        return {};
    out.flush();
    return zip;
}

inline juce::MemoryBlock withTextEntries (const juce::StringArray& entryNames)
{
    juce::ZipFile::Builder builder;
    for (auto& entryName : entryNames)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("text\n", 5), true), 0, entryName,
                          juce::Time::getCurrentTime());
    return written (builder);
}
}
