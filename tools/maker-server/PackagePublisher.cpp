#include "PackagePublisher.h"

#include "PackageBuilder.h"

namespace
{
juce::String text (const juce::var& object, const char* name)
{
    return object.getProperty (name, {}).toString();
}

/** An application's package carries a real program: take it from the current package. */
juce::String readCurrentProgram (const juce::var& product, const juce::File& hubFolder, juce::MemoryBlock& program)
{
    const auto reference = text (product.getProperty ("packages", {}).getProperty ("linux", {}), "url");
    const auto app = product.getProperty ("app", {});
    const auto entryName = text (app, "folder") + "/" + text (app, "linuxExe");

    if (reference.isEmpty() || reference.contains (":") || juce::File::isAbsolutePath (reference))
        return "The current package of " + text (product, "name") + " isn't a file of this site";

    juce::ZipFile zip (hubFolder.getChildFile (reference));
    const auto* entry = zip.getEntry (entryName);
    std::unique_ptr<juce::InputStream> stream (entry != nullptr ? zip.createStreamForEntry (*entry) : nullptr);
    if (stream == nullptr)
        return "The current package of " + text (product, "name") + " has no " + entryName;

    program.reset();
    stream->readIntoMemoryBlock (program);
    return {};
}
}

bool isSafeFileNamePart (const juce::String& text)
{
    return text.isNotEmpty() && ! text.startsWithChar ('.')
        && text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_");
}

PublishedPackage publishPackage (const juce::var& product, const juce::String& version, const juce::File& hubFolder)
{
    PublishedPackage result;
    const auto app = product.getProperty ("app", {});

    PackageRecipe recipe;
    recipe.productId = text (product, "id");
    recipe.name = text (product, "name");
    recipe.version = version;
    recipe.kindKey = text (product, "kind");
    recipe.bundle = text (product, "bundle");
    recipe.appFolder = text (app, "folder");
    recipe.appExe = text (app, "exe");
    recipe.linuxExe = text (app, "linuxExe");

    if (! isSafeFileNamePart (recipe.productId) || ! isSafeFileNamePart (version))
    {
        result.error = "Ids and versions may hold only letters, digits, \".\", \"-\" and \"_\"";
        return result;
    }

    if (recipe.isApp())
    {
        result.error = readCurrentProgram (product, hubFolder, recipe.linuxProgram);
        if (result.error.isNotEmpty())
            return result;
    }

    const auto package = buildPackage (recipe);
    if (package.error.isNotEmpty())
    {
        result.error = package.error;
        return result;
    }

    // Written aside and moved into place: a download running at the same time sees either
    // the whole old file or the whole new one.
    result.record.url = "packages/" + packageFileName (recipe.productId, version);
    const auto target = hubFolder.getChildFile (result.record.url);
    target.getParentDirectory().createDirectory();
    juce::TemporaryFile partial (target);
    if (! partial.getFile().replaceWithData (package.zip.getData(), package.zip.getSize())
        || ! partial.overwriteTargetFileWithTemporary())
    {
        result.error = "Couldn't store " + target.getFullPathName();
        return result;
    }

    result.record.sha256 = package.sha256;
    result.record.size = (juce::int64) package.zip.getSize();
    return result;
}
