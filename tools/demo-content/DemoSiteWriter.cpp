#include "DemoSiteWriter.h"

#include "DemoFiles.h"

#include <algorithm>

namespace
{
juce::String copyPackage (const juce::File& from, const juce::File& to)
{
    return from.copyFileTo (to) ? juce::String() : "Couldn't copy " + from.getFullPathName() + " to " + to.getFullPathName();
}

/** The edition anyone may have: the one without a price. */
juce::String freeEdition (const DemoProduct& product)
{
    for (const auto& edition : product.editions)
        if (edition.price <= 0.0)
            return edition.id;
    return {};
}

/** Puts a sold product's package where only the shop hands it out, and records the "shop:"
    reference the web catalog names. A product sold in editions gets one package per edition
    under one reference: the Hub puts the edition it may have in place of "{edition}". That
    reference can't carry one digest for three files, so it carries none. */
juce::String writeShopPackages (const DemoProduct& product, const PackageRecipe& recipe, const juce::File& plainPackage,
                                const juce::File& shopFolder, GeneratedFiles& files)
{
    if (product.editions.empty())
    {
        files.shopPackage = files.package;
        files.shopPackage.url = "shop:/packages/" + product.id + ".zip";
        return copyPackage (plainPackage, shopFolder.getChildFile (product.id + ".zip"));
    }

    for (const auto& edition : product.editions)
    {
        auto editionRecipe = recipe;
        editionRecipe.edition = edition.id;
        const auto package = buildPackage (editionRecipe);
        if (package.error.isNotEmpty())
            return package.error;
        const auto file = shopFolder.getChildFile (edition.id + ".zip");
        if (! file.replaceWithData (package.zip.getData(), package.zip.getSize()))
            return "Couldn't write " + file.getFullPathName();
    }
    files.shopPackage = { "shop:/packages/{edition}.zip", {}, 0 };
    return {};
}

/** The packages of the product's earlier versions, as plain files beside both catalogs. */
juce::String writeEarlierPackages (const DemoProduct& product, const PackageRecipe& recipe, const juce::File& webFolder,
                                   const juce::File& developerFolder, GeneratedFiles& files)
{
    jassert (product.earlier.empty() || ! product.isSold());
    for (const auto& earlier : product.earlier)
    {
        auto earlierRecipe = recipe;
        earlierRecipe.version = earlier.version;
        earlierRecipe.realBundle = juce::File();
        GeneratedFiles made;
        if (auto error = DemoFiles::writePackage (earlierRecipe, developerFolder, made); error.isNotEmpty())
            return error;
        if (auto error = copyPackage (developerFolder.getChildFile (made.package.url), webFolder.getChildFile (made.package.url));
            error.isNotEmpty())
            return error;
        files.earlierPackages.push_back (made.package);
    }
    return {};
}

/** The packages of real plugins at versions the catalog doesn't list yet, for the maker
    server to publish: releases/<id>-<version>.zip in the site. */
juce::String writeReleases (const DemoSiteOptions& options, const std::vector<DemoProduct>& products)
{
    const auto folder = options.siteFolder.getChildFile ("releases");
    folder.deleteRecursively();
    for (const auto& [key, bundle] : options.realBundles)
    {
        const auto product = std::find_if (products.begin(), products.end(), [&key = key] (const DemoProduct& candidate) {
            return key.startsWith (candidate.id + "-");
        });
        if (product == products.end())
            return "No demo product for the plugin " + key;

        const auto version = key.substring (product->id.length() + 1);
        if (version == product->version)
            continue;

        auto recipe = DemoFiles::packageRecipeFor (*product);
        recipe.version = version;
        recipe.realBundle = bundle;
        const auto package = buildPackage (recipe);
        if (package.error.isNotEmpty())
            return package.error;
        const auto file = folder.getChildFile (packageFileName (product->id, version));
        if (! folder.createDirectory() || ! file.replaceWithData (package.zip.getData(), package.zip.getSize()))
            return "Couldn't write " + file.getFullPathName();
    }
    return {};
}
}

juce::String writeDemoSite (const DemoSiteOptions& options)
{
    const auto webFolder = options.siteFolder.getChildFile ("hub");
    const auto shopFolder = options.siteFolder.getChildFile ("shop-sim/packages");
    const auto& developerFolder = options.developerFolder;

    for (const auto& folder : { webFolder, developerFolder })
        if (auto error = DemoFiles::prepareFolder (folder); error.isNotEmpty())
            return error;
    shopFolder.deleteRecursively();
    if (! shopFolder.createDirectory())
        return "Couldn't create " + shopFolder.getFullPathName();

    const auto& products = demoProducts();
    std::vector<GeneratedFiles> files (products.size());

    for (size_t index = 0; index < products.size(); ++index)
    {
        const auto& product = products[index];
        if (auto error = DemoFiles::writePictures (product, webFolder, files[index]); error.isNotEmpty())
            return error;

        auto recipe = DemoFiles::packageRecipeFor (product);
        if (const auto real = options.realBundles.find (product.id + "-" + product.version); real != options.realBundles.end())
            recipe.realBundle = real->second;
        if (product.isApp() && ! options.studioProgram.loadFileAsData (recipe.linuxProgram))
            return "Couldn't read the Studio program " + options.studioProgram.getFullPathName();

        // The developer copy has every product's package as a plain file; for an
        // application sold in editions, the free one.
        auto plainRecipe = recipe;
        plainRecipe.edition = freeEdition (product);
        if (auto error = DemoFiles::writePackage (plainRecipe, developerFolder, files[index]); error.isNotEmpty())
            return error;

        if (auto error = writeEarlierPackages (product, recipe, webFolder, developerFolder, files[index]); error.isNotEmpty())
            return error;

        const auto plainPackage = developerFolder.getChildFile (files[index].package.url);
        const auto error = product.isSold()
                             ? writeShopPackages (product, recipe, plainPackage, shopFolder, files[index])
                             : copyPackage (plainPackage, webFolder.getChildFile (files[index].package.url));
        if (error.isNotEmpty())
            return error;
    }

    if (auto error = writeReleases (options, products); error.isNotEmpty())
        return error;

    const auto signingKey = options.signingKey.existsAsFile() ? options.signingKey : juce::File();
    if (auto error = DemoFiles::writeCatalog (makeCatalogJson (products, files, false), webFolder, signingKey); error.isNotEmpty())
        return error;

    // The developer copy is read from disk with relative references, so it needs its own
    // pictures beside it; it is never signed.
    if (! webFolder.getChildFile ("pictures").copyDirectoryTo (developerFolder.getChildFile ("pictures")))
        return "Couldn't copy the pictures into " + developerFolder.getFullPathName();

    return DemoFiles::writeCatalog (makeCatalogJson (products, files, true), developerFolder, {});
}
