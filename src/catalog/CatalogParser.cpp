/*
 * Turns the bytes of catalog.json into Contents. parse reads the JSON into one tree, takes the
 * catalog-wide values from it, then builds each product through productFrom, which uses the small
 * typed readers above it. Those readers give a default for a missing or wrongly shaped value, so
 * one bad field doesn't fail the load; only unreadable JSON or a missing product list does.
 * Whether the signature was right is decided by the caller and passed in.
 */
#include "catalog/CatalogParser.h"

#include "catalog/CatalogFreshness.h"

#include "catalog/References.h"
#include "platform/OutsideJson.h"
#include "platform/OutsideText.h"

namespace Catalog
{
namespace
{
    /** A catalog key. Making a juce::Identifier looks its text up in a shared pool, so the
        keys are made once and reused for every product. */
    struct Key
    {
        explicit Key (const char* text) : identifier (text) {}
        juce::Identifier identifier;
    };

    // A value that isn't an object gives an empty var, so lookups can be nested without checking
    // each level: with no "hub" in the catalog, its "packages" and their "windows" come out empty
    // too. The result is a reference into the tree, so the tree must outlive it.
    const juce::var& property (const juce::var& object, const Key& key)
    {
        if (auto* dynamic = object.getDynamicObject())
            return dynamic->getProperty (key.identifier);
        // Static because a reference to it is returned.
        static const juce::var none;
        return none;
    }

    /** Every key the parser reads, made once. */
    struct Keys
    {
        const Key access { "access" };
        const Key ai { "ai" };
        const Key app { "app" };
        const Key bundle { "bundle" };
        const Key caption { "caption" };
        const Key card { "card" };
        const Key date { "date" };
        const Key description { "description" };
        const Key earlier { "earlier" };
        const Key developer { "developer" };
        const Key editions { "editions" };
        const Key expires { "expires" };
        const Key exe { "exe" };
        const Key facts { "facts" };
        const Key family { "family" };
        const Key features { "features" };
        const Key folder { "folder" };
        const Key free { "free" };
        const Key height { "height" };
        const Key hub { "hub" };
        const Key id { "id" };
        const Key kind { "kind" };
        const Key launch { "launch" };
        const Key linux { "linux" };
        const Key linuxExe { "linuxExe" };
        const Key mac { "mac" };
        const Key mark { "mark" };
        const Key name { "name" };
        // The member can't be called new, a C++ keyword, so its name differs from the catalog's
        // key.
        const Key isNew { "new" };
        const Key issued { "issued" };
        const Key packages { "packages" };
        const Key pictures { "pictures" };
        const Key price { "price" };
        const Key products { "products" };
        const Key replaces { "replaces" };
        const Key sha256 { "sha256" };
        const Key shop { "shop" };
        const Key simulated { "simulated" };
        const Key size { "size" };
        const Key tagline { "tagline" };
        const Key url { "url" };
        const Key version { "version" };
        const Key whatsNew { "whatsNew" };
        const Key width { "width" };
        const Key windows { "windows" };
        const Key windowsPackage { "windowsPackage" };
    };

    const Keys& keysOnce()
    {
        // Made at the first call, which C++ guarantees happens once even when several threads
        // arrive together.
        static const Keys made;
        return made;
    }

    // Scalars convert the way JSON values convert in JUCE: a number where text is expected
    // becomes its decimal text. Arrays and objects where a scalar is expected give the default.
    bool isScalar (const juce::var& value)
    {
        // What remains is numbers, booleans and text. A JSON null is void, so it counts as
        // missing.
        return ! (value.isVoid() || value.isUndefined() || value.isArray() || value.isObject() || value.isMethod()
                  || value.isBinaryData());
    }

    // The fallback stands in for a missing or non-scalar value only. An empty text in the catalog
    // is a scalar and comes back empty.
    juce::String text (const juce::var& object, const Key& key, const juce::String& fallback = {})
    {
        const auto& value = property (object, key);
        return isScalar (value) ? value.toString() : fallback;
    }

    // Follows JUCE's conversion, so a non-zero number and the texts "true" and "yes" count as set
    // as well as a JSON true.
    bool flag (const juce::var& object, const Key& key)
    {
        const auto& value = property (object, key);
        return isScalar (value) && static_cast<bool> (value);
    }

    // A missing price becomes 0, which for an edition means free.
    double number (const juce::var& object, const Key& key)
    {
        const auto& value = property (object, key);
        return isScalar (value) ? OutsideText::number (value) : 0.0;
    }

    juce::int64 wholeNumber (const juce::var& object, const Key& key)
    {
        const auto& value = property (object, key);
        return isScalar (value) ? OutsideText::wholeNumber (value) : 0;
    }

    // Only an array gives entries; a single text in its place gives an empty list. linesOf is the
    // reader that accepts both.
    juce::StringArray texts (const juce::var& object, const Key& key)
    {
        juce::StringArray result;
        if (auto* array = property (object, key).getArray())
            for (auto& element : *array)
                result.add (element.toString());
        return result;
    }

    // The catalog's word for a DAW is "studio", not the name kindName shows. The match is
    // case-sensitive, and an unknown or missing kind becomes an instrument.
    Kind kindFrom (const juce::String& key)
    {
        if (key == "effect") return Kind::effect;
        if (key == "songwriting") return Kind::songwriting;
        if (key == "studio") return Kind::daw;
        return Kind::instrument;
    }

    // A missing package object gives an empty url, which is how the rest of the catalog code tells
    // that there is no package, along with an empty checksum and size 0. The checksum is lowered
    // to the form Package promises, so "AB12" becomes "ab12".
    Package packageFrom (const juce::var& object)
    {
        const auto& keys = keysOnce();
        Package package;
        package.url = text (object, keys.url);
        package.sha256 = text (object, keys.sha256).toLowerCase();
        package.size = wholeNumber (object, keys.size);
        return package;
    }

    /** A "what's new" that is a list of lines, or one text. */
    juce::StringArray linesOf (const juce::var& object, const Key& key)
    {
        const auto& value = property (object, key);
        if (value.isArray())
            return texts (object, key);
        // One text becomes a list of one line, and a missing value an empty list.
        return isScalar (value) ? juce::StringArray (value.toString()) : juce::StringArray();
    }

    /** The product's earlier versions; one without a version is left out. */
    std::vector<EarlierVersion> earlierFrom (const juce::var& object)
    {
        const auto& keys = keysOnce();
        std::vector<EarlierVersion> versions;
        if (auto* list = property (object, keys.earlier).getArray())
            for (auto& element : *list)
            {
                EarlierVersion earlier;
                earlier.version = text (element, keys.version);
                // The version is what findEarlier searches by, so an entry without one could not
                // be picked by its number.
                if (earlier.version.isEmpty())
                    continue;
                earlier.date = text (element, keys.date);
                earlier.whatsNew = linesOf (element, keys.whatsNew);
                const auto& packages = property (element, keys.packages);
                earlier.windowsPackage = packageFrom (property (packages, keys.windows));
                // An earlier version's Windows package may also stand directly in the entry. The
                // one under "packages" wins whenever it has a url; the Mac and Linux packages are
                // read from "packages" alone.
                if (earlier.windowsPackage.url.isEmpty())
                    earlier.windowsPackage = packageFrom (property (element, keys.windowsPackage));
                earlier.macPackage = packageFrom (property (packages, keys.mac));
                earlier.linuxPackage = packageFrom (property (packages, keys.linux));
                versions.push_back (std::move (earlier));
            }
        return versions;
    }

    Product productFrom (const juce::var& object)
    {
        const auto& keys = keysOnce();
        Product product;
        product.id = text (object, keys.id);
        product.name = text (object, keys.name);
        product.family = text (object, keys.family);
        product.tagline = text (object, keys.tagline);
        product.description = text (object, keys.description);
        product.mark = text (object, keys.mark);
        product.kind = kindFrom (text (object, keys.kind));
        product.free = flag (object, keys.free);
        product.isNew = flag (object, keys.isNew);
        product.price = number (object, keys.price);
        product.access = text (object, keys.access);
        // Passing the member's own initial value as the fallback keeps "0.0.0" when the catalog
        // gives no version.
        product.version = text (object, keys.version, product.version);
        product.bundle = text (object, keys.bundle);
        product.replaces = texts (object, keys.replaces);

        // Without an "app" object these three stay empty, and isApp then answers false.
        const auto& app = property (object, keys.app);
        product.appFolder = text (app, keys.folder);
        product.appExe = text (app, keys.exe);
        product.linuxExe = text (app, keys.linuxExe);

        if (auto* editions = property (object, keys.editions).getArray())
            for (auto& element : *editions)
                product.editions.push_back ({ text (element, keys.id), text (element, keys.name),
                                              number (element, keys.price), text (element, keys.launch) });

        const auto& packages = property (object, keys.packages);
        product.windowsPackage = packageFrom (property (packages, keys.windows));
        product.macPackage = packageFrom (property (packages, keys.mac));
        product.linuxPackage = packageFrom (property (packages, keys.linux));

        product.features = texts (object, keys.features);
        product.whatsNew = texts (object, keys.whatsNew);
        product.earlier = earlierFrom (object);

        // A fact is a two-element array such as ["Format", "VST3"]. One of another length or shape
        // is left out without an error.
        if (auto* facts = property (object, keys.facts).getArray())
            for (auto& fact : *facts)
                if (auto* pair = fact.getArray(); pair != nullptr && pair->size() == 2)
                    product.facts.emplace_back (pair->getReference (0).toString(), pair->getReference (1).toString());

        // The values are matched to Picture by position, so their order must follow its fields.
        // The casts are needed because braces don't allow a 64-bit number to narrow to int.
        if (auto* pictures = property (object, keys.pictures).getArray())
            for (auto& element : *pictures)
                product.pictures.push_back ({ text (element, keys.url), text (element, keys.caption),
                                              (int) wholeNumber (element, keys.width), (int) wholeNumber (element, keys.height) });

        product.card = text (object, keys.card);
        return product;
    }
}

Contents parse (const juce::String& source, bool verified, const juce::MemoryBlock& bytes)
{
    Contents contents;
    // Set before parsing, so a failed result still says where it came from.
    contents.source = source;
    contents.verified = verified;

    const auto& keys = keysOnce();
    // The references and the products pointer taken below point into this tree, so it has to stay
    // alive and unchanged until the last product is built.
    juce::var root;
    // A byte that begins no letter reads as U+FFFD, as everywhere else text comes in.
    const auto parsed = OutsideJson::parse (OutsideText::fromUtf8 (bytes.getData(), bytes.getSize()), root);
    auto* products = property (root, keys.products).getArray();
    // A missing list is a failure, but an empty one loads as a catalog with no products.
    if (parsed.failed() || products == nullptr)
    {
        contents.error = "The catalog couldn't be read";
        return contents;
    }

    // A web catalog is never a developer one, whatever it says of itself. A file is one when it is
    // unverified, and a verified file only when it sets the flag.
    contents.developer = ! isWebAddress (source) && (flag (root, keys.developer) || ! verified);

    const auto& hub = property (root, keys.hub);
    contents.hubVersion = text (hub, keys.version);
    contents.hubPackage = packageFrom (property (property (hub, keys.packages), keys.windows));
    contents.hubLinuxPackage = packageFrom (property (property (hub, keys.packages), keys.linux));
    contents.shopUrl = text (property (root, keys.shop), keys.url);
    contents.shopSimulated = flag (property (root, keys.shop), keys.simulated);
    contents.aiUrl = text (property (root, keys.ai), keys.url);
    // A time that can't be read counts as none: such a catalog is undated.
    contents.issued = CatalogFreshness::timeFrom (text (root, keys.issued));
    contents.expires = CatalogFreshness::timeFrom (text (root, keys.expires));

    contents.products.reserve ((size_t) products->size());
    for (auto& element : *products)
    {
        auto product = productFrom (element);
        // A product needs an id and either a bundle or an app folder. An entry with only an id and
        // a name is dropped, and the rest still load.
        if (product.id.isNotEmpty() && (product.bundle.isNotEmpty() || product.appFolder.isNotEmpty()))
            contents.products.push_back (std::move (product));
    }
    return contents;
}
}
