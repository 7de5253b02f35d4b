/*
 * Turns demo products into the files of a catalog folder and fills a GeneratedFiles record with
 * their relative urls, sizes and digest. The order of calls matters: prepareFolder creates the
 * subfolders that the picture and package writers write into, and writeCatalog comes last, since
 * its document is built from the filled records. Errors travel as text, where an empty string
 * means success, and the first failure ends the call.
 */
#include "DemoFiles.h"

#include "CatalogSigner.h"
#include "DemoPictures.h"
#include "JsonText.h"

namespace
{
juce::String writeImage (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream opens an existing file at its end, so without the delete a second run would
    // append the new image to the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return "Couldn't write " + file.getFullPathName();

    bool isWritten = false;
    if (file.hasFileExtension ("png"))
    {
        isWritten = juce::PNGImageFormat().writeImageToStream (image, out);
    }
    else
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.86f);
        isWritten = jpeg.writeImageToStream (image, out);
    }
    return isWritten ? juce::String() : "Couldn't encode " + file.getFullPathName();
}

juce::String writeBytes (const juce::File& file, const void* data, size_t size)
{
    // replaceWithData fills a temporary file and then swaps it in, so a failed write leaves the
    // previous content in place.
    return file.replaceWithData (data, size) ? juce::String() : "Couldn't write " + file.getFullPathName();
}
}

namespace DemoFiles
{
juce::String writePictures (const DemoProduct& product, const juce::File& folder, GeneratedFiles& files)
{
    // The seed comes from the product id, so a later run draws the same random numbers for the
    // same product.
    PictureRequest request { product.name, product.kindKey, product.cardScene, PictureShape::card,
                             product.id.hashCode64() };

    files.cardUrl = "pictures/" + product.id + "-card.jpg";
    if (auto error = writeImage (drawDemoPicture (request), folder.getChildFile (files.cardUrl)); error.isNotEmpty())
        return error;

    // Cleared so that a second call with the same record doesn't list pictures twice. After an
    // error the list holds just the pictures already written.
    files.pictures.clear();
    for (size_t index = 0; index < product.pictures.size(); ++index)
    {
        const auto& picture = product.pictures[index];
        request.scene = picture.scene;
        request.shape = picture.shape;
        // The seed uses the index from zero while the file name counts from one: for the id "abc",
        // the first picture is seeded from "abc0" and saved as abc-1.png, the second from "abc1"
        // as abc-2.jpg.
        request.seed = (product.id + juce::String ((int) index)).hashCode64();

        // Both formats, so picture loaders meet each of them.
        const auto url = "pictures/" + product.id + "-" + juce::String ((int) index + 1) + (index % 2 == 0 ? ".png" : ".jpg");
        if (auto error = writeImage (drawDemoPicture (request), folder.getChildFile (url)); error.isNotEmpty())
            return error;

        const auto bounds = pictureBounds (picture.shape);
        files.pictures.push_back ({ url, picture.caption, bounds.getWidth(), bounds.getHeight() });
    }
    return {};
}

juce::String writePackage (const PackageRecipe& recipe, const juce::File& folder, GeneratedFiles& files)
{
    const auto package = buildPackage (recipe);
    // A failed build returns before the record or the disk is touched.
    if (package.error.isNotEmpty())
        return package.error;

    files.package.url = "packages/" + packageFileName (recipe.productId, recipe.version);
    files.package.sha256 = package.sha256;
    files.package.size = (juce::int64) package.zip.getSize();
    return writeBytes (folder.getChildFile (files.package.url), package.zip.getData(), package.zip.getSize());
}

PackageRecipe packageRecipeFor (const DemoProduct& product)
{
    PackageRecipe recipe;
    recipe.productId = product.id;
    recipe.name = product.name;
    recipe.version = product.version;
    recipe.kindKey = product.kindKey;
    recipe.bundle = product.bundle();
    recipe.appFolder = product.appFolder;
    recipe.appExe = product.appExe;
    recipe.linuxExe = product.linuxExe;
    return recipe;
}

juce::String writeCatalog (const juce::var& catalog, const juce::File& folder, const juce::File& signingKey)
{
    // Serialised once, so the signature covers the very bytes written to catalog.json.
    const auto text = toJsonText (catalog);
    const auto catalogFile = folder.getChildFile ("catalog.json");
    const auto signatureFile = folder.getChildFile ("catalog.json.sig");

    if (auto error = writeBytes (catalogFile, text.toRawUTF8(), text.getNumBytesAsUTF8()); error.isNotEmpty())
        return error;

    // A default-constructed File stands for "no key".
    if (signingKey == juce::File())
    {
        signatureFile.deleteFile();
        return {};
    }

    const CatalogSigner signer (signingKey);
    if (signer.getLoadError().isNotEmpty())
        return signer.getLoadError();

    const auto signature = signer.sign (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (signature.isEmpty())
        return "Couldn't sign " + catalogFile.getFullPathName();
    return writeBytes (signatureFile, signature.toRawUTF8(), signature.getNumBytesAsUTF8());
}

juce::String prepareFolder (const juce::File& folder)
{
    for (const auto* name : { "pictures", "packages" })
    {
        const auto child = folder.getChildFile (name);
        child.deleteRecursively();
        // createDirectory also makes missing parents, so the catalog folder itself needn't exist
        // yet.
        if (! child.createDirectory())
            return "Couldn't create " + child.getFullPathName();
    }
    return {};
}
}
