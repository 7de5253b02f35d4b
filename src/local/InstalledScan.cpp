#include "local/InstalledScan.h"

#include "platform/OutsideText.h"
#include "platform/OwnFiles.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{
bool isUtf16ByteOrderMark (const std::string& bytes)
{
    return juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes.data())
        || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes.data());
}

/** A name that names one entry inside its folder: juce::File::getChildFile would
    otherwise turn "" into the folder itself and "/x" or "../x" into other places. */
bool isPlainName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".."
        && ! name.containsChar ('/') && ! name.containsChar ('\\');
}

/** folder + name for a name that passed isPlainName. It joins the texts directly:
    File::getChildFile parses the whole path again, which costs more than the
    file system call in a scan of hundreds of bundles. */
juce::File childOf (const juce::File& folder, const juce::String& plainName)
{
    jassert (isPlainName (plainName));
    return juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + juce::File::getSeparatorString() + plainName);
}

/** bundle + "Contents/Resources/moduleinfo.json". */
juce::File moduleInfoOf (const juce::File& bundle)
{
    const auto separator = juce::File::getSeparatorString();
    return juce::File::createFileWithoutCheckingPath (bundle.getFullPathName() + separator + "Contents"
                                                      + separator + "Resources" + separator + "moduleinfo.json");
}

bool isExistingFolder (const juce::File& folder, const juce::String& name)
{
    return isPlainName (name) && childOf (folder, name).isDirectory();
}

/** The text search of `readBundleVersion` over raw UTF-8 bytes. The pieces it looks
    for are ASCII, and no byte of a multi-byte UTF-8 sequence is ASCII, so searching
    bytes finds exactly what searching characters would. */
struct ModuleInfoSearch
{
    static constexpr std::string_view key { "\"Version\"" };

    /** Searches data[0, size). Returns true when the answer is known: the version is
        complete, or `isWholeFile` and a piece is missing (then `version` stays empty).
        False means more bytes might still complete it. `keySearchStart` lets a search
        over a growing buffer skip what an earlier call has already ruled out. */
    static bool search (const char* data, size_t size, bool isWholeFile, juce::String& version,
                        size_t& keySearchStart)
    {
        const std::string_view text (data, size);
        const auto keyAt = text.find (key, keySearchStart);

        if (keyAt == std::string_view::npos)
        {
            // The key may still straddle the end of what has been read so far.
            keySearchStart = size >= key.size() ? size - key.size() + 1 : 0;
            return isWholeFile;
        }

        keySearchStart = keyAt;

        const auto colon = text.find (':', keyAt + key.size());
        const auto opening = colon == std::string_view::npos ? colon : text.find ('"', colon + 1);
        const auto closing = opening == std::string_view::npos ? opening : text.find ('"', opening + 1);

        if (closing == std::string_view::npos)
            return isWholeFile;

        version = textFromBytes (data + opening + 1, closing - opening - 1);
        return true;
    }

    /** UTF-8, or one character per byte (as Windows-1252 reads digits and dots) when the
        bytes are not valid UTF-8, as juce::String::createStringFromData would. */
    static juce::String textFromBytes (const char* bytes, size_t count)
    {
        if (OutsideText::isUtf8 (bytes, count))
            return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + count));

        juce::String result;
        result.preallocateBytes (count * 2);

        for (size_t i = 0; i < count; ++i)
            result += juce::String::charToString ((juce::juce_wchar) (juce::uint8) bytes[i]);

        return result;
    }
};

/** `readBundleVersion` on the module info file itself; std::nullopt when the file
    cannot be opened (so the caller knows nothing about the bundle from it).
    Reads only as far as the version: the scan's time is mostly file system calls. */
std::optional<juce::String> readModuleInfoVersion (const juce::File& moduleInfo)
{
    juce::FileInputStream stream (moduleInfo);

    if (! stream.openedOk())
        return std::nullopt;

    std::string bytes;
    char buffer[8192];
    juce::String version;
    size_t keySearchStart = 0;

    for (;;)
    {
        const auto count = stream.read (buffer, (int) sizeof (buffer));

        if (count <= 0)
            break;

        bytes.append (buffer, (size_t) count);

        if (bytes.size() >= 2 && isUtf16ByteOrderMark (bytes))
            continue;  // read it all, then let JUCE decode it below

        if (ModuleInfoSearch::search (bytes.data(), bytes.size(), false, version, keySearchStart))
            return version;
    }

    if (bytes.size() >= 2 && isUtf16ByteOrderMark (bytes))
        return findModuleInfoVersion (juce::String::createStringFromData (bytes.data(), (int) bytes.size()));

    ModuleInfoSearch::search (bytes.data(), bytes.size(), true, version, keySearchStart);
    return version;
}

/** The "version" member of a JSON object file; empty when anything is missing. */
juce::String versionFromJsonObject (const juce::var& json)
{
    if (! json.isObject())
        return {};

    const auto version = json.getProperty ("version", {});
    return version.isVoid() || version.isObject() || version.isArray() ? juce::String() : version.toString();
}

/** "installed.json", read on first use and then kept for the rest of one scan. */
class InstalledList
{
public:
    explicit InstalledList (juce::File listFile) : file (std::move (listFile)) {}

    juce::String versionOf (const juce::String& productId)
    {
        if (! json.has_value())
            json = OwnFiles::look (file);

        if (! json->isObject())
            return {};

        return versionFromJsonObject (json->getProperty (productId, {}));
    }

private:
    juce::File file;
    std::optional<juce::var> json;
};

InstalledProduct scanApplication (const Catalog::Product& product, const InstallFolders& folders)
{
    InstalledProduct entry;

    if (! isPlainName (product.appFolder) || ! isPlainName (product.localExe()))
        return entry;

    const auto folder = childOf (folders.appsFolder, product.appFolder);

    if (childOf (folder, product.localExe()).existsAsFile())
    {
        entry.present = true;
        entry.version = versionFromJsonObject (OwnFiles::look (childOf (folder, "hub-install.json")));
    }

    return entry;
}

InstalledProduct scanPlugin (const Catalog::Product& product, const InstallFolders& folders, InstalledList& installedList)
{
    InstalledProduct entry;
    std::optional<juce::File> bundle;
    std::optional<juce::String> moduleInfoVersion;

    if (isPlainName (product.bundle))
    {
        const auto current = childOf (folders.vst3Folder, product.bundle);

        // A file inside the bundle opens only when the bundle is a folder, so for the
        // usual installed bundle one open answers both questions; otherwise ask the
        // file system about the folder itself.
        moduleInfoVersion = readModuleInfoVersion (moduleInfoOf (current));

        if (moduleInfoVersion.has_value() || current.isDirectory())
            bundle = current;
    }

    if (! bundle.has_value())
    {
        // Every earlier name is tried, so the last one that exists wins.
        for (const auto& earlierName : product.replaces)
        {
            if (isExistingFolder (folders.vst3Folder, earlierName))
            {
                bundle = childOf (folders.vst3Folder, earlierName);
                entry.underOldName = true;
            }
        }

        if (bundle.has_value())
            moduleInfoVersion = readModuleInfoVersion (moduleInfoOf (*bundle));
    }

    if (! bundle.has_value())
        return entry;

    entry.present = true;
    entry.version = moduleInfoVersion.value_or (juce::String());

    if (entry.version.isEmpty())
        entry.version = installedList.versionOf (product.id);

    return entry;
}
}

InstalledMap scanInstalled (const std::vector<Catalog::Product>& products, const InstallFolders& folders)
{
    InstalledMap installed;
    InstalledList installedList (folders.installedListFile);

    for (const auto& product : products)
    {
        installed[product.id] = product.isApp() ? scanApplication (product, folders)
                                                : scanPlugin (product, folders, installedList);
    }

    return installed;
}

juce::String findModuleInfoVersion (const juce::String& moduleInfoText)
{
    juce::String version;
    size_t keySearchStart = 0;
    const auto* text = moduleInfoText.toRawUTF8();
    ModuleInfoSearch::search (text, std::strlen (text), true, version, keySearchStart);
    return version;
}

juce::String readBundleVersion (const juce::File& bundle)
{
    return readModuleInfoVersion (moduleInfoOf (bundle)).value_or (juce::String());
}

InstalledMap scanInstalled (const std::vector<Catalog::Product>& products, const InstallFolders& everyone,
                            const InstallFolders& justMe)
{
    auto installed = scanInstalled (products, everyone);
    for (auto& [id, own] : scanInstalled (products, justMe))
    {
        if (! own.present)
            continue;

        const auto& forEveryone = installed[id];
        own.scope = InstallScope::justMe;
        own.hidesAnother = forEveryone.present;
        own.hiddenVersion = forEveryone.present ? forEveryone.version : juce::String();
        installed[id] = own;
    }
    return installed;
}
