#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The stand-in Studio as a plugin host: it looks through the VST3 folders the way hosts on
    Linux do and loads every bundle it finds there through the framework's VST3 hosting, as
    a song that used them would. */
namespace PluginScan
{
/** A plugin that loaded: what the host shows of it and where it came from. */
struct Plugin
{
    juce::String name, version, vendor;
    juce::File bundle;
};

/** A bundle that didn't load, and why. */
struct Failure
{
    juce::File bundle;
    juce::String reason;
};

struct Result
{
    juce::Array<juce::File> folders;  // in the order they were looked through
    std::vector<Plugin> plugins;
    std::vector<Failure> failures;

    juce::var toJson() const;
};

/** The folders to look through: those given with --plugin-folder, in order; otherwise, in
    a Hub's test folder (VORN_HUB_TEST_DIR), its VST3 folder; otherwise ~/.vst3, then
    /usr/lib/vst3, then /usr/local/lib/vst3. */
juce::Array<juce::File> foldersFor (const juce::StringArray& arguments);

/** Every "*.vst3" bundle in the folders (their subfolders included), each loaded, asked for
    its plugins and run for one block of silence. A bundle of the same name in a later
    folder is hidden by the first, as hosts load only the first copy they find. */
Result scan (const juce::Array<juce::File>& folders);

/** Writes the result as <out>/plugins.json, aside first and then moved into place. Returns
    an error text, empty on success. */
[[nodiscard]] juce::String writeTo (const Result& result, const juce::File& outFolder);
}
