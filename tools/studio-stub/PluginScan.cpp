/*
 * Finds VST3 bundles, loads them through JUCE's hosting and reports which plugins ran and which
 * bundles failed. foldersFor picks the folders; scan walks them and hands each plugin description
 * it finds to play, or asks whyNothingLoads about a bundle that offers none. writeTo then stores
 * the Result as JSON. A reported failure becomes an entry in the result and the scan goes on.
 * Loading runs the plugins' own code inside this process.
 */
#include "PluginScan.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>

namespace PluginScan
{
namespace
{
    juce::String unquoted (const juce::String& text)
    {
        return text.trim().unquoted();
    }

    /** True when a folder between `folder` and `bundle` is itself a bundle. */
    bool isInsideBundle (const juce::File& bundle, const juce::File& folder)
    {
        // Climbs from the bundle towards folder, so folder/A.vst3/Contents/B.vst3 counts as inside
        // and folder/sub/B.vst3 doesn't. The folder's own name is not tested. The second condition
        // ends the climb at the file system root, which is its own parent.
        for (auto parent = bundle.getParentDirectory(); parent != folder && parent != parent.getParentDirectory();
             parent = parent.getParentDirectory())
            if (parent.hasFileExtension ("vst3"))
                return true;
        return false;
    }

    /** Why a bundle offers no plugin: its library is missing, the system can't load it (the
        loader's own words), or it loads but has no VST3 entry point. */
    juce::String whyNothingLoads (const juce::File& bundle)
    {
        // The library must carry the bundle's name: Foo.vst3 needs Contents/x86_64-linux/Foo.so.
        const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
        if (! library.existsAsFile())
            return "It has no " + library.getRelativePathFrom (bundle);

        // scan asks only after the format found no plugin types, so a load that succeeds here
        // rules out the system loader as the cause. RTLD_LOCAL keeps the library's symbols from
        // being used by others loaded later.
        if (auto* handle = ::dlopen (library.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL))
        {
            ::dlclose (handle);
            return "Its library has no VST3 plugin in it";
        }
        // Read once and kept, because dlerror clears its message when read and may return null.
        const auto* error = ::dlerror();
        return "Its library doesn't load: " + juce::String::fromUTF8 (error != nullptr ? error : "no reason given");
    }

    /** Loads the plugin and runs it for one block, as a song would start playing it. */
    juce::String play (juce::AudioPluginFormat& format, const juce::PluginDescription& description)
    {
        // One block is 256 / 48000 s, about 5.3 ms of sound.
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 256;

        juce::String error;
        auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        if (instance == nullptr)
            return error.isNotEmpty() ? error : "The plugin couldn't be made";

        // The order matters: a plugin has to be prepared before it processes, with a block no
        // longer than announced here, and releases its resources afterwards.
        instance->prepareToPlay (sampleRate, blockSize);
        juce::AudioBuffer<float> buffer (juce::jmax (2, instance->getTotalNumOutputChannels()), blockSize);
        // processBlock takes its input from the same buffer it writes to, so clearing it is what
        // makes the input silent.
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
        instance->releaseResources();
        return {};
    }
}

juce::var Result::toJson() const
{
    // The three lists are written even when empty, so a reader finds the same keys in each report.
    juce::Array<juce::var> folderList, pluginList, failureList;
    for (const auto& folder : folders)
        folderList.add (folder.getFullPathName());

    for (const auto& plugin : plugins)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("name", plugin.name);
        entry->setProperty ("version", plugin.version);
        entry->setProperty ("vendor", plugin.vendor);
        entry->setProperty ("bundle", plugin.bundle.getFullPathName());
        pluginList.add (juce::var (entry));
    }

    for (const auto& failure : failures)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("bundle", failure.bundle.getFullPathName());
        entry->setProperty ("reason", failure.reason);
        failureList.add (juce::var (entry));
    }

    auto* json = new juce::DynamicObject();
    json->setProperty ("folders", folderList);
    json->setProperty ("plugins", pluginList);
    json->setProperty ("failures", failureList);
    return juce::var (json);
}

juce::Array<juce::File> foldersFor (const juce::StringArray& arguments)
{
    juce::Array<juce::File> folders;
    // The option may be repeated, and its folders keep their order. Stopping one short of the end
    // ignores a last --plugin-folder with no value after it.
    for (int i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--plugin-folder")
            folders.add (juce::File::getCurrentWorkingDirectory().getChildFile (unquoted (arguments[i + 1])));
    if (! folders.isEmpty())
        return folders;

    // The test folder replaces the usual ones instead of joining them, which keeps the machine's
    // installed plugins out of the result.
    if (const auto testFolder = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {}); testFolder.isNotEmpty())
        return { juce::File::getCurrentWorkingDirectory().getChildFile (testFolder).getChildFile ("VST3") };

    return { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3"),
             juce::File ("/usr/lib/vst3"), juce::File ("/usr/local/lib/vst3") };
}

Result scan (const juce::Array<juce::File>& folders)
{
    Result result;
    result.folders = folders;
    juce::VST3PluginFormat format;
    // Shared by all the folders, so a name found in one hides the same name in the next.
    juce::StringArray seen;

    for (const auto& folder : folders)
    {
        auto bundles = folder.findChildFiles (juce::File::findDirectories, true, "*.vst3");
        // findChildFiles promises no order. Sorting fixes the order of the report, and which of
        // two copies of a name within one folder is used.
        bundles.sort();
        for (const auto& bundle : bundles)
        {
            // A bundle inside a bundle is part of it, and a name already found hides this copy.
            if (isInsideBundle (bundle, folder) || seen.contains (bundle.getFileName()))
                continue;
            // Noted before loading, so a copy that fails still hides later ones.
            seen.add (bundle.getFileName());

            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, bundle.getFullPathName());
            if (found.isEmpty())
            {
                result.failures.push_back ({ bundle, whyNothingLoads (bundle) });
                continue;
            }

            // A bundle can hold several plugins, each judged by itself, so the same bundle may
            // show up under both plugins and failures.
            for (const auto* description : found)
            {
                if (const auto error = play (format, *description); error.isNotEmpty())
                    result.failures.push_back ({ bundle, error });
                else
                    result.plugins.push_back ({ description->name, description->version, description->manufacturerName, bundle });
            }
        }
    }
    return result;
}

juce::String writeTo (const Result& result, const juce::File& outFolder)
{
    // An absent --out arrives here as an empty File. Nothing is written, and that counts as
    // success.
    if (outFolder == juce::File())
        return {};
    if (! outFolder.createDirectory())
        return "Couldn't make " + outFolder.getFullPathName();

    const auto file = outFolder.getChildFile ("plugins.json");
    // The temporary file sits next to its target, so replacing the target is a move within one
    // folder. It is deleted on leaving this function if it wasn't moved.
    juce::TemporaryFile aside (file);
    if (! aside.getFile().replaceWithText (juce::JSON::toString (result.toJson())) || ! aside.overwriteTargetFileWithTemporary())
        return "Couldn't write " + file.getFullPathName();
    return {};
}
}
