/*
 * Builds the catalog's JSON as a tree of juce::var values from the demo products and the files
 * generated for them. makeCatalogJson writes the general entries, then has productJson make one
 * object per product from the product and the files at the same index. packageJson serves both the
 * current version and the earlier ones. The developer flag adds an entry at the top and decides
 * which package a product points to; turning the tree into text is left to the caller.
 */
#include "DemoCatalog.h"

namespace
{
struct JsonObject
{
    juce::DynamicObject::Ptr object { new juce::DynamicObject() };

    // Returns the object itself so that calls can be chained. Setting a name again replaces its
    // value.
    JsonObject& with (const juce::Identifier& name, const juce::var& value)
    {
        object->setProperty (name, value);
        return *this;
    }

    // The var shares the reference-counted object instead of copying it, so it stays valid after a
    // temporary JsonObject is gone.
    operator juce::var() const { return juce::var (object.get()); }
};

juce::var textList (const juce::StringArray& lines)
{
    juce::Array<juce::var> list;
    for (const auto& line : lines)
        list.add (line);
    return list;
}

juce::var packageJson (const DemoProduct& product, const GeneratedPackage& record)
{
    // The upper-case digest is the same value in other letters, so a reader has to compare digests
    // without regard to case.
    const auto digest = product.writesDigestInUpperCase ? record.sha256.toUpperCase() : record.sha256;
    const juce::var package = JsonObject()
                                  .with ("url", record.url)
                                  .with ("sha256", digest)
                                  .with ("size", record.size);
    // One zip serves both systems: it carries the Windows pieces too.
    return JsonObject().with ("windows", package).with ("linux", package);
}

juce::var productJson (const DemoProduct& product, const GeneratedFiles& files, bool isDeveloperCopy)
{
    JsonObject json;
    json.with ("id", product.id)
        .with ("name", product.name)
        .with ("family", product.family)
        .with ("mark", product.id)
        .with ("kind", product.kindKey)
        .with ("tagline", product.tagline)
        .with ("description", product.description)
        .with ("version", product.version);

    // Written only when true, whereas "free" is written for every product.
    if (product.isNew)
        json.with ("new", true);
    json.with ("free", product.isFree);
    // A paid product with editions gets no price of its own, because each edition below carries
    // one.
    if (! product.isFree && product.editions.empty())
        json.with ("price", product.price);
    if (product.access.isNotEmpty())
        json.with ("access", product.access);

    // A product is described either by its app folder and programs or by its bundle, never by
    // both.
    if (product.isApp())
        json.with ("app", JsonObject()
                              .with ("folder", product.appFolder)
                              .with ("exe", product.appExe)
                              .with ("linuxExe", product.linuxExe));
    else
        json.with ("bundle", product.bundle());

    if (! product.replaces.isEmpty())
        json.with ("replaces", textList (product.replaces));

    if (! product.editions.empty())
    {
        juce::Array<juce::var> editions;
        for (const auto& edition : product.editions)
        {
            JsonObject editionJson;
            editionJson.with ("id", edition.id).with ("name", edition.name).with ("price", edition.price);
            if (edition.launch.isNotEmpty())
                editionJson.with ("launch", edition.launch);
            editions.add (editionJson);
        }
        json.with ("editions", editions);
    }

    // Without an account nothing sold can be fetched from the web copy; the developer copy
    // installs everything.
    const auto& package = isDeveloperCopy || files.shopPackage.url.isEmpty() ? files.package : files.shopPackage;
    // A product without a shop package points to its full package in the web copy too.
    json.with ("packages", packageJson (product, package));
    json.with ("features", textList (product.features));
    json.with ("whatsNew", textList (product.whatsNew));

    if (! product.earlier.empty())
    {
        // Versions and packages are paired by index alone, so both lists need the same length and
        // order. The jassert checks this in debug builds only.
        jassert (product.earlier.size() == files.earlierPackages.size());
        juce::Array<juce::var> earlier;
        for (size_t index = 0; index < product.earlier.size(); ++index)
        {
            const auto& version = product.earlier[index];
            earlier.add (JsonObject()
                             .with ("version", version.version)
                             .with ("date", version.date)
                             .with ("whatsNew", textList (version.whatsNew))
                             .with ("packages", packageJson (product, files.earlierPackages[index])));
        }
        json.with ("earlier", earlier);
    }

    juce::Array<juce::var> facts;
    // Each fact becomes a pair of label and value in a list, which keeps the order and allows a
    // label to appear twice.
    for (const auto& [label, value] : product.facts)
        facts.add (juce::Array<juce::var> { label, value });
    json.with ("facts", facts);

    json.with ("card", files.cardUrl);
    juce::Array<juce::var> pictures;
    for (const auto& picture : files.pictures)
        pictures.add (JsonObject()
                          .with ("url", picture.url)
                          .with ("caption", picture.caption)
                          .with ("width", picture.width)
                          .with ("height", picture.height));
    // Written even when the list is empty, unlike "editions" and "earlier", which are left out.
    json.with ("pictures", pictures);
    return json;
}
}

juce::var makeCatalogJson (const std::vector<DemoProduct>& products, const std::vector<GeneratedFiles>& files,
                           bool isDeveloperCopy)
{
    // Products and files belong together by index; with fewer files than products the loop below
    // would read past the end.
    jassert (products.size() == files.size());

    JsonObject catalog;
    // The web copy has no "developer" entry at all, rather than one set to false.
    if (isDeveloperCopy)
        catalog.with ("developer", true);
    catalog.with ("hub", JsonObject().with ("version", VORN_HUB_VERSION));
    catalog.with ("shop", JsonObject().with ("simulated", true));

    juce::Array<juce::var> productList;
    for (size_t index = 0; index < products.size(); ++index)
        productList.add (productJson (products[index], files[index], isDeveloperCopy));
    catalog.with ("products", productList);
    return catalog;
}
