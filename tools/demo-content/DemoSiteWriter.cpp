#include "DemoSiteWriter.h"

#include "DemoFiles.h"

juce::String writeDemoSite (const DemoSiteOptions& options)
{
    const auto webFolder = options.siteFolder.getChildFile ("hub");
    const auto& developerFolder = options.developerFolder;

    for (const auto& folder : { webFolder, developerFolder })
        if (auto error = DemoFiles::prepareFolder (folder); error.isNotEmpty())
            return error;

    const auto& products = demoProducts();
    std::vector<GeneratedFiles> files (products.size());

    for (size_t index = 0; index < products.size(); ++index)
    {
        const auto& product = products[index];
        if (auto error = DemoFiles::writePictures (product, webFolder, files[index]); error.isNotEmpty())
            return error;

        auto recipe = DemoFiles::packageRecipeFor (product);
        if (product.isApp() && ! options.studioProgram.loadFileAsData (recipe.linuxProgram))
            return "Couldn't read the Studio program " + options.studioProgram.getFullPathName();

        if (auto error = DemoFiles::writePackage (recipe, webFolder, files[index]); error.isNotEmpty())
            return error;
    }

    const auto signingKey = options.signingKey.existsAsFile() ? options.signingKey : juce::File();
    if (auto error = DemoFiles::writeCatalog (makeCatalogJson (products, files, false), webFolder, signingKey); error.isNotEmpty())
        return error;

    // The developer copy is read from disk with relative references, so it needs its own
    // pictures and packages beside it; it is never signed.
    for (const auto* name : { "pictures", "packages" })
        if (! webFolder.getChildFile (name).copyDirectoryTo (developerFolder.getChildFile (name)))
            return "Couldn't copy the " + juce::String (name) + " into " + developerFolder.getFullPathName();

    return DemoFiles::writeCatalog (makeCatalogJson (products, files, true), developerFolder, {});
}
