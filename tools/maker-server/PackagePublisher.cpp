/*
 * Prepares the package zip for a new version of a product, stores it on this site and reports the
 * reference, digest and size that go with it. publishPackage fills a recipe from the product's
 * catalog object and, for an application, first reads the Linux program out of the package the
 * catalog names now. The current Linux reference then picks the way: a package per edition in the
 * shop, or a single one in the shop or the hub folder. Errors travel as texts, an empty one means
 * success, and the first error ends the work.
 */
#include "PackagePublisher.h"

#include "PackageBuilder.h"
#include "Sha256.h"
#include "ShopPackages.h"

namespace
{
// A missing property, or a value that is no object, gives an empty text, so callers test for
// emptiness rather than presence.
juce::String text (const juce::var& object, const char* name)
{
    return object.getProperty (name, {}).toString();
}

// Keeps the catalog's order. A product without editions gives an empty array, and index 0 of that
// is an empty string, not an error.
juce::StringArray editionIds (const juce::var& product)
{
    juce::StringArray ids;
    if (const auto* editions = product.getProperty ("editions", {}).getArray())
        for (const auto& edition : *editions)
            ids.add (text (edition, "id"));
    return ids;
}

/** The file on this site a package reference names: relative to the catalog, or for a
    "shop:" one, in the shop (its first edition's, for an "{edition}" one). */
juce::File packageFile (const juce::var& product, const juce::String& reference, const juce::File& hubFolder,
                        const juce::File& shopFolder)
{
    if (reference.startsWith ("shop:"))
    {
        // With a first edition "basic", "shop:/packages/{edition}-1.0.zip" becomes
        // "/packages/basic-1.0.zip".
        const auto path = reference.fromFirstOccurrenceOf ("shop:", false, false)
                              .replace (ShopPackages::editionPlaceholder, editionIds (product)[0]);
        // The leading slash has to go: getChildFile takes an absolute path as it stands and would
        // leave shopFolder.
        return path.contains ("..") ? juce::File() : shopFolder.getChildFile (path.trimCharactersAtStart ("/"));
    }
    // A colon marks a web address or a drive letter, which is no path below the hub folder. The
    // default File returned here is what callers check for.
    if (reference.isEmpty() || reference.contains (":") || reference.contains ("..") || juce::File::isAbsolutePath (reference))
        return {};
    return hubFolder.getChildFile (reference);
}

/** An application's package carries a real program: take it from the current package. */
juce::String readCurrentProgram (const juce::var& product, const juce::File& hubFolder, const juce::File& shopFolder,
                                 juce::MemoryBlock& program)
{
    const auto reference = text (product.getProperty ("packages", {}).getProperty ("linux", {}), "url");
    const auto app = product.getProperty ("app", {});
    // Entry names in a zip use forward slashes, so this is joined as text and not through
    // juce::File.
    const auto entryName = text (app, "folder") + "/" + text (app, "linuxExe");

    const auto file = packageFile (product, reference, hubFolder, shopFolder);
    if (file == juce::File())
        return "The current package of " + text (product, "name") + " isn't a file of this site";

    juce::ZipFile zip (file);
    const auto* entry = zip.getEntry (entryName);
    // A zip that can't be opened has no entries, so it ends in the same error as one that lacks
    // the program.
    std::unique_ptr<juce::InputStream> stream (entry != nullptr ? zip.createStreamForEntry (*entry) : nullptr);
    if (stream == nullptr)
        return "The current package of " + text (product, "name") + " has no " + entryName;

    // readIntoMemoryBlock appends to the block, so whatever it held must go first.
    program.reset();
    stream->readIntoMemoryBlock (program);
    return {};
}

/** Written aside and moved into place: a download running at the same time sees either the
    whole old file or the whole new one. */
juce::String store (const BuiltPackage& package, const juce::File& target)
{
    // The temporary file is made beside the target, so the folder has to exist before the write.
    target.getParentDirectory().createDirectory();
    juce::TemporaryFile partial (target);
    if (! partial.getFile().replaceWithData (package.zip.getData(), package.zip.getSize())
        || ! partial.overwriteTargetFileWithTemporary())
        return "Couldn't store " + target.getFullPathName();
    return {};
}
}

bool isSafeFileNamePart (const juce::String& text)
{
    // The emptiness test is needed because containsOnly holds for an empty text. "1.2.0-beta"
    // passes; "..", ".zip" and "a/b" don't.
    return text.isNotEmpty() && ! text.startsWithChar ('.')
        && text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_");
}

PublishedPackage publishPackage (const juce::var& product, const juce::String& version, const juce::File& hubFolder,
                                 const juce::File& shopFolder, const juce::File& releasesFolder)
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

    // Checked before a file is read or written, since both become part of file names. Edition ids
    // are checked later, one by one.
    if (! isSafeFileNamePart (recipe.productId) || ! isSafeFileNamePart (version))
    {
        result.error = "Ids and versions may hold only letters, digits, \".\", \"-\" and \"_\"";
        return result;
    }

    if (recipe.isApp())
    {
        result.error = readCurrentProgram (product, hubFolder, shopFolder, recipe.linuxProgram);
        if (result.error.isNotEmpty())
            return result;
    }

    // Only the Linux reference is consulted, and it decides where the new package goes for the
    // product as a whole.
    const auto currentReference = text (product.getProperty ("packages", {}).getProperty ("linux", {}), "url");
    const auto isSoldInEditions = currentReference.startsWith ("shop:") && currentReference.contains (ShopPackages::editionPlaceholder);
    if (isSoldInEditions)
    {
        // The first failure ends the loop. Packages already stored for earlier editions stay on
        // disk then, but the record isn't filled in.
        for (const auto& edition : editionIds (product))
        {
            if (! isSafeFileNamePart (edition))
            {
                result.error = "The edition id \"" + edition + "\" can't be part of a file name";
                return result;
            }
            // One recipe serves the whole loop; only its edition changes from turn to turn.
            recipe.edition = edition;
            const auto package = buildPackage (recipe);
            result.error = package.error.isNotEmpty() ? package.error
                                                      : store (package, shopFolder.getChildFile ("packages/" + packageFileName (edition, version)));
            if (result.error.isNotEmpty())
                return result;
        }
        // The placeholder stays in the reference, and ShopPackages::find puts the edition ids in
        // when it matches a download path. One reference covers several zips, so no single digest
        // or size would fit.
        result.record.url = "shop:/packages/" + packageFileName (ShopPackages::editionPlaceholder, version);
        return result;
    }

    const auto fileName = packageFileName (recipe.productId, version);
    // A default File stands for "no releases folder"; it never exists as a file, so the package is
    // built from the recipe.
    const auto release = releasesFolder != juce::File() ? releasesFolder.getChildFile (fileName) : juce::File();
    auto package = release.existsAsFile() ? BuiltPackage {} : buildPackage (recipe);
    if (release.existsAsFile())
    {
        // The digest is taken from the same bytes that are stored below, so the record and the
        // file agree.
        if (release.loadFileAsData (package.zip))
            package.sha256 = sha256Hex (package.zip);
        else
            package.error = "Couldn't read " + release.getFullPathName();
    }
    if (package.error.isNotEmpty())
    {
        result.error = package.error;
        return result;
    }

    const auto isSold = currentReference.startsWith ("shop:");
    // The shop form starts at the shop folder, the other is relative to the catalog and so can go
    // straight into getChildFile below.
    result.record.url = isSold ? "shop:/packages/" + fileName : "packages/" + fileName;
    result.error = store (package, isSold ? shopFolder.getChildFile ("packages/" + fileName) : hubFolder.getChildFile (result.record.url));
    // The url is set even when storing failed, so a caller has to look at error before using the
    // record.
    if (result.error.isEmpty())
    {
        result.record.sha256 = package.sha256;
        result.record.size = (juce::int64) package.zip.getSize();
    }
    return result;
}
