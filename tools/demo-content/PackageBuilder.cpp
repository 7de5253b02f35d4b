/*
 * Turns a recipe into a finished zip in memory, along with its digest. buildPackage checks the
 * recipe, has entriesFor collect the contents, compresses them, sets the Unix modes in the zip and
 * hashes the result last. The contents take one of three forms: a built bundle read from disk, an
 * application folder, or a generated plugin bundle with module info and two filler libraries.
 * Entry order, times, class ids and filler bytes come from the recipe or are fixed, because a
 * digest must not change between builds of the same recipe.
 */
#include "PackageBuilder.h"

#include "JsonText.h"
#include "Sha256.h"
#include "ZipUnixModes.h"

#include <algorithm>
#include <cstring>

namespace
{
// Part of what fixes the zip's bytes: another level would change the digests of packages whose
// contents stayed the same.
constexpr int compressionLevel = 6;

// Every entry gets this time, in local fields, so the stored DOS time is the same
// whatever the builder's time zone.
juce::Time entryTime() { return juce::Time (2025, 0, 15, 12, 0, 0, 0, true); }

// Properties are kept in the order given, so the JSON text comes out the same each time.
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* result = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        result->setProperty (name, value);
    // The var takes over the counted reference, so nothing has to delete the object.
    return juce::var (result);
}

// The first 32 hex digits of the hash make up the 16 bytes of a VST3 class id. The role keeps a
// plugin's two classes apart, and since the version isn't hashed, the ids stay the same from one
// version to the next.
juce::String classId (const juce::String& productId, const char* role)
{
    const auto text = productId + role;
    return sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8()).substring (0, 32).toUpperCase();
}

// Kinds other than the two tested count as instruments. Applications don't get here, as entriesFor
// returns before it asks for module info.
juce::var subCategories (const juce::String& kindKey)
{
    if (kindKey == "effect")
        return juce::Array<juce::var> { "Fx" };
    if (kindKey == "songwriting")
        return juce::Array<juce::var> { "Instrument", "Generator" };
    return juce::Array<juce::var> { "Instrument", "Synth" };
}

// Shaped like the module info a VST3 SDK build writes; the Hub only reads "Version".
juce::String moduleInfo (const PackageRecipe& recipe)
{
    const auto flags = object ({ { "Unicode", true }, { "Classes Discardable", false }, { "Component Non Discardable", false } });
    const auto factory = object ({ { "Vendor", "VORN AUDIO" },
                                   { "URL", "https://www.vornaudio.example" },
                                   { "E-Mail", "support@vornaudio.example" },
                                   { "Flags", flags } });
    const auto processor = object ({ { "CID", classId (recipe.productId, "processor") },
                                     { "Category", "Audio Module Class" },
                                     { "Name", recipe.name },
                                     { "Vendor", "VORN AUDIO" },
                                     { "Version", recipe.version },
                                     { "SDKVersion", "VST 3.7.9" },
                                     { "Sub Categories", subCategories (recipe.kindKey) },
                                     { "Class Flags", 1 },
                                     { "Cardinality", 2147483647 },
                                     { "Snapshots", juce::Array<juce::var>() } });
    const auto controller = object ({ { "CID", classId (recipe.productId, "controller") },
                                      { "Category", "Component Controller Class" },
                                      { "Name", recipe.name + "Controller" },
                                      { "Vendor", "VORN AUDIO" },
                                      { "Version", recipe.version },
                                      { "SDKVersion", "VST 3.7.9" },
                                      { "Sub Categories", juce::Array<juce::var>() },
                                      { "Class Flags", 0 },
                                      { "Cardinality", 2147483647 },
                                      { "Snapshots", juce::Array<juce::var>() } });
    return toJsonText (object ({ { "Name", recipe.name },
                                 { "Version", recipe.version },
                                 { "Factory Info", factory },
                                 { "Compatibility", juce::Array<juce::var>() },
                                 { "Classes", juce::Array<juce::var> { processor, controller } } }));
}

// Stands in for the plugin's library: a readable header, then bytes that don't
// compress, so packages have some weight for progress bars.
juce::MemoryBlock placeholderBinary (const PackageRecipe& recipe, const juce::String& platform)
{
    // The version isn't in the seed, so two versions of a product have the same default library
    // size, and versions of equal length differ only in the header. The cast to unsigned keeps the
    // remainder below from going negative.
    const auto seed = (juce::uint64) (recipe.productId + platform).hashCode64();
    const auto header = "VORN AUDIO placeholder " + platform + " library: " + recipe.name + " " + recipe.version + "\n";
    const auto headerSize = header.getNumBytesAsUTF8();
    // The default lies between 48 KB and just under 208 KB: a remainder of 100000 gives 49152 +
    // 100000 = 149152 bytes.
    const auto wantedSize = recipe.pluginBinarySize > 0 ? (size_t) recipe.pluginBinarySize
                                                        : (size_t) (48 * 1024 + seed % (160 * 1024));
    // A requested size smaller than the header is raised to fit it, which keeps the memcpy below
    // inside the block.
    const auto size = juce::jmax (headerSize, wantedSize);
    juce::MemoryBlock binary (size);
    auto* bytes = static_cast<juce::uint8*> (binary.getData());
    std::memcpy (bytes, header.toRawUTF8(), headerSize);

    // Xorshift never leaves zero, so the lowest bit is set to rule out a zero start.
    auto state = seed | 1;
    for (auto position = headerSize; position < size; ++position)
    {
        state ^= state << 13;  // xorshift: a fixed sequence per product
        state ^= state >> 7;
        state ^= state << 17;
        bytes[position] = (juce::uint8) (state >> 56);
    }
    return binary;
}

// One file of the zip: its full path inside the archive, its bytes, and its Unix permissions in
// octal.
struct Entry
{
    juce::String path;
    juce::MemoryBlock data;
    int mode;
};

/** Every file of a built bundle, in path order, under the bundle's name; the library is
    stored as a program (0755), the rest as plain files. */
std::vector<Entry> realBundleEntries (const PackageRecipe& recipe)
{
    auto files = recipe.realBundle.findChildFiles (juce::File::findFiles, true);
    // A directory search promises no order, and a different order would give a different zip and
    // digest.
    std::sort (files.begin(), files.end(), [] (const auto& a, const auto& b) { return a.getFullPathName() < b.getFullPathName(); });

    std::vector<Entry> entries;
    for (const auto& file : files)
    {
        // The top folder is named after recipe.bundle, whatever the folder on disk is called.
        Entry entry { recipe.bundle + "/" + file.getRelativePathFrom (recipe.realBundle), {}, file.hasFileExtension ("so") ? 0755 : 0644 };
        // One unreadable file drops the whole list, which buildPackage reports as an error, so a
        // partial bundle is never packed.
        if (! file.loadFileAsData (entry.data))
            return {};
        entries.push_back (std::move (entry));
    }
    return entries;
}

std::vector<Entry> entriesFor (const PackageRecipe& recipe)
{
    // Tested first, so a built bundle takes precedence over the other two forms.
    if (recipe.realBundle != juce::File())
        return realBundleEntries (recipe);

    if (recipe.isApp())
    {
        const auto folder = recipe.appFolder + "/";
        const auto windowsText = "VORN AUDIO placeholder Windows program: " + recipe.name + " " + recipe.version + "\n";
        const juce::MemoryBlock windowsPlaceholder (windowsText.toRawUTF8(), windowsText.getNumBytesAsUTF8());
        // Only the Linux program carries real bytes and needs the executable bit; the Windows one
        // is a line of text.
        std::vector<Entry> entries { { folder + recipe.linuxExe, recipe.linuxProgram, 0755 },
                                     { folder + recipe.appExe, windowsPlaceholder, 0644 } };
        // An application without an edition gets no such file, rather than an empty one.
        if (recipe.edition.isNotEmpty())
        {
            const auto editionText = recipe.edition + "\n";
            entries.push_back ({ folder + editionFileName, juce::MemoryBlock (editionText.toRawUTF8(), editionText.getNumBytesAsUTF8()), 0644 });
        }
        return entries;
    }

    // The folder names follow the VST3 bundle layout, where each platform's library has its own
    // folder under Contents.
    const auto contents = recipe.bundle + "/Contents/";
    const auto info = moduleInfo (recipe);
    return { { contents + "Resources/moduleinfo.json", juce::MemoryBlock (info.toRawUTF8(), info.getNumBytesAsUTF8()), 0644 },
             { contents + "x86_64-linux/" + recipe.name + ".so", placeholderBinary (recipe, "Linux"), 0755 },
             { contents + "x86_64-win/" + recipe.name + ".vst3", placeholderBinary (recipe, "Windows"), 0644 } };
}
}

BuiltPackage buildPackage (const PackageRecipe& recipe)
{
    BuiltPackage result;

    // Checked before anything is collected, since an empty program would otherwise be packed as an
    // empty file without complaint.
    if (recipe.isApp() && (recipe.linuxExe.isEmpty() || recipe.linuxProgram.isEmpty()))
    {
        result.error = "No program to put into the package of " + recipe.name;
        return result;
    }
    if (! recipe.isApp() && recipe.bundle.isEmpty())
    {
        result.error = recipe.name + " has neither a bundle nor an application folder";
        return result;
    }

    const auto entries = entriesFor (recipe);
    // Only a built bundle can end up here, through an unreadable file or a folder without files;
    // the other two forms yield at least two entries. That is why the message names the bundle's
    // path.
    if (entries.empty())
    {
        result.error = "Couldn't read the bundle " + recipe.realBundle.getFullPathName();
        return result;
    }
    juce::ZipFile::Builder builder;
    // The builder owns the streams, but they read entry.data in place without a copy, so entries
    // must stay alive and unchanged until writeToStream is done.
    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.data, false), compressionLevel, entry.path, entryTime());

    {
        // The stream may leave spare room at the end of result.zip until it is destroyed. The
        // inner block ends it before the modes and the digest are worked out from those bytes.
        juce::MemoryOutputStream zip (result.zip, false);
        if (! builder.writeToStream (zip, nullptr))
        {
            result.error = "Couldn't build the package of " + recipe.name;
            return result;
        }
    }

    // addEntry has no parameter for permissions, so they are set in the finished zip, each found
    // by the path its entry was added under.
    result.error = setZipUnixModes (result.zip, [&entries] (const juce::String& name) {
        for (const auto& entry : entries)
            if (entry.path == name)
                return entry.mode;
        return 0;
    });

    // Hashed after the modes are in, because setting them changes the zip's bytes. On an error the
    // digest stays empty.
    if (result.error.isEmpty())
        result.sha256 = sha256Hex (result.zip);
    return result;
}

juce::String packageFileName (const juce::String& productId, const juce::String& version)
{
    // Having the version in the name lets writeReleases keep several versions of one product in
    // the same folder.
    return productId + "-" + version + ".zip";
}
