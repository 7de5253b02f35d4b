#include "catalog/CatalogParser.h"

#include "catalog/References.h"

namespace Catalog
{
namespace
{
    const juce::var& property (const juce::var& object, const char* key)
    {
        if (auto* dynamic = object.getDynamicObject())
            return dynamic->getProperty (juce::Identifier (key));
        static const juce::var none;
        return none;
    }

    // Scalars convert the way JSON values convert in JUCE: a number where text is expected
    // becomes its decimal text. Arrays and objects where a scalar is expected give the default.
    bool isScalar (const juce::var& value)
    {
        return ! (value.isVoid() || value.isUndefined() || value.isArray() || value.isObject() || value.isMethod()
                  || value.isBinaryData());
    }

    juce::String text (const juce::var& object, const char* key, const juce::String& fallback = {})
    {
        const auto& value = property (object, key);
        return isScalar (value) ? value.toString() : fallback;
    }

    bool flag (const juce::var& object, const char* key)
    {
        const auto& value = property (object, key);
        return isScalar (value) && static_cast<bool> (value);
    }

    double number (const juce::var& object, const char* key)
    {
        const auto& value = property (object, key);
        return isScalar (value) ? static_cast<double> (value) : 0.0;
    }

    juce::int64 wholeNumber (const juce::var& object, const char* key)
    {
        const auto& value = property (object, key);
        return isScalar (value) ? static_cast<juce::int64> (value) : 0;
    }

    juce::StringArray texts (const juce::var& object, const char* key)
    {
        juce::StringArray result;
        if (auto* array = property (object, key).getArray())
            for (auto& element : *array)
                result.add (element.toString());
        return result;
    }

    Kind kindFrom (const juce::String& key)
    {
        if (key == "effect")      return Kind::effect;
        if (key == "songwriting") return Kind::songwriting;
        if (key == "studio")      return Kind::daw;
        return Kind::instrument;
    }

    Package packageFrom (const juce::var& object)
    {
        Package package;
        package.url = text (object, "url");
        package.sha256 = text (object, "sha256").toLowerCase();
        package.size = wholeNumber (object, "size");
        return package;
    }

    Product productFrom (const juce::var& object)
    {
        Product product;
        product.id = text (object, "id");
        product.name = text (object, "name");
        product.family = text (object, "family");
        product.tagline = text (object, "tagline");
        product.description = text (object, "description");
        product.mark = text (object, "mark");
        product.kind = kindFrom (text (object, "kind"));
        product.free = flag (object, "free");
        product.isNew = flag (object, "new");
        product.price = number (object, "price");
        product.access = text (object, "access");
        product.version = text (object, "version", product.version);
        product.bundle = text (object, "bundle");
        product.replaces = texts (object, "replaces");

        const auto& app = property (object, "app");
        product.appFolder = text (app, "folder");
        product.appExe = text (app, "exe");
        product.linuxExe = text (app, "linuxExe");

        if (auto* editions = property (object, "editions").getArray())
            for (auto& element : *editions)
                product.editions.push_back ({ text (element, "id"), text (element, "name"),
                                              number (element, "price"), text (element, "launch") });

        const auto& packages = property (object, "packages");
        product.windowsPackage = packageFrom (property (packages, "windows"));
        product.macPackage = packageFrom (property (packages, "mac"));
        product.linuxPackage = packageFrom (property (packages, "linux"));

        product.features = texts (object, "features");
        product.whatsNew = texts (object, "whatsNew");

        if (auto* facts = property (object, "facts").getArray())
            for (auto& fact : *facts)
                if (auto* pair = fact.getArray(); pair != nullptr && pair->size() == 2)
                    product.facts.emplace_back (pair->getReference (0).toString(), pair->getReference (1).toString());

        if (auto* pictures = property (object, "pictures").getArray())
            for (auto& element : *pictures)
                product.pictures.push_back ({ text (element, "url"), text (element, "caption"),
                                              (int) wholeNumber (element, "width"), (int) wholeNumber (element, "height") });

        product.card = text (object, "card");
        return product;
    }
}

Contents parse (const juce::String& source, bool verified, const juce::MemoryBlock& bytes)
{
    Contents contents;
    contents.source = source;
    contents.verified = verified;

    juce::var root;
    const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                                                  (int) bytes.getSize()),
                                           root);
    auto* products = property (root, "products").getArray();
    if (parsed.failed() || products == nullptr)
    {
        contents.error = "The catalog couldn't be read";
        return contents;
    }

    contents.developer = ! isWebAddress (source) && (flag (root, "developer") || ! verified);

    const auto& hub = property (root, "hub");
    contents.hubVersion = text (hub, "version");
    contents.hubPackage = packageFrom (property (property (hub, "packages"), "windows"));
    contents.hubLinuxPackage = packageFrom (property (property (hub, "packages"), "linux"));
    contents.shopUrl = text (property (root, "shop"), "url");
    contents.shopSimulated = flag (property (root, "shop"), "simulated");
    contents.aiUrl = text (property (root, "ai"), "url");

    contents.products.reserve ((size_t) products->size());
    for (auto& element : *products)
    {
        auto product = productFrom (element);
        if (product.id.isNotEmpty() && (product.bundle.isNotEmpty() || product.appFolder.isNotEmpty()))
            contents.products.push_back (std::move (product));
    }
    return contents;
}
}
