#pragma once

#include <juce_core/juce_core.h>

/** Looks inside package zips the way the Hub will: by entry name, Unix mode and module info. */
namespace PackageChecks
{
/** The bytes of an entry, or an empty block when the zip has no such entry. */
juce::MemoryBlock readEntry (juce::ZipFile& zip, const juce::String& entryName);

/** True when the entry is a regular file whose stored Unix mode lets its owner run it. */
bool isExecutable (juce::ZipFile& zip, const juce::String& entryName);

/** The version in <bundle>/Contents/Resources/moduleinfo.json, read as the Hub reads it:
    the quoted text after the first "Version" key. Empty when missing. */
juce::String bundleVersion (juce::ZipFile& zip, const juce::String& bundle);

/** Lower-case hexadecimal SHA-256 of the bytes (JUCE's own, not the one the tools use). */
juce::String sha256 (const juce::MemoryBlock& bytes);
}
