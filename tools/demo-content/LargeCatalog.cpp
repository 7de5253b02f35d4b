/*
 * Builds a catalog of any size by arithmetic on a product's index, so the same count gives the
 * same product texts, prices and versions on each run. writeLargeCatalog first draws one set of
 * pictures per kind, then loops over the indexes: makeProduct fills in the product, the pictures
 * of its kind are copied, and a small package is written beside them. The products and files lists
 * grow in step, one entry each per index, and go together into the catalog JSON at the end. The
 * first error text stops the run.
 */
#include "LargeCatalog.h"

#include "DemoFiles.h"

namespace
{
// makeProduct picks from these lists with the literal sizes 10, 12, 5, 8 and 10, so a list that
// changes length needs its modulus changed too.
const char* const families[] = { "Corvale", "Penthal", "Marlow", "Ostra", "Lumen", "Sable", "Vey", "Harrow", "Quill", "Tamsin" };
const char* const models[] = { "Prime", "Drift", "Glass", "Ember", "Arc", "Dune", "Halo", "Ridge", "Tide", "Fable", "Mono", "Loom" };
// Repeated entries act as weights: two fifths instruments, two fifths effects, one fifth
// songwriting.
const char* const kinds[] = { "instrument", "effect", "songwriting", "instrument", "effect" };
const char* const accesses[] = { "", "", "", "", "", "", "soon", "testers" };

const char* const sentences[] = {
    "It was designed with producers who work fast and want a sound that sits in the mix from the first bar.",
    "Every control has a sensible range, so there is no wrong place to turn a knob.",
    "The engine runs at any sample rate and keeps its character from 44.1 to 192 kHz.",
    "Presets were made by the VORN sound team and by artists who used it on released records.",
    "A resizable window keeps it readable on small laptops and on large studio screens alike.",
    "Automation is smooth on every parameter, with no zipper noise even on fast sweeps.",
    "The manual is built in: hover over a control and a short note explains what it does.",
    "It loads in a fraction of a second and uses little processing, so you can run many copies.",
    "Undo and redo work inside the plugin, independently of the host.",
    "Sounds can be compared with an A and B slot before committing to a change."
};

DemoProduct makeProduct (int index)
{
    DemoProduct product;
    const auto family = juce::String (families[index % 10]);
    // The family changes with each product, the model after ten and the number after 120, so names
    // don't repeat. Index 5 gives "Sable Prime 1" and index 125 gives "Sable Prime 2".
    const auto model = juce::String (models[(index / 10) % 12]);
    product.name = family + " " + model + " " + juce::String (index / 120 + 1);
    product.id = "bench-" + juce::String (index + 1).paddedLeft ('0', 4);
    product.family = family;
    product.kindKey = kinds[index % 5];
    product.version = juce::String (1 + index % 3) + "." + juce::String (index % 10) + "." + juce::String (index % 7);
    product.isNew = index % 11 == 0;
    product.isFree = index % 4 == 0;
    // Paid prices run from 9 to 89 in steps of ten: index 23 isn't free, and 23 % 9 = 5 gives 59.
    product.price = product.isFree ? 0.0 : 9.0 + (double) (index % 9) * 10.0;
    // "soon" and "testers" sit at remainders 6 and 7 of 8, which are never multiples of 4, so free
    // products don't get them.
    product.access = accesses[index % 8];
    product.tagline = model + " from the " + family + " family, number " + juce::String (index + 1);

    juce::StringArray paragraph;
    paragraph.add (product.name + " is a " + product.kindKey + " made for the catalog benchmark.");
    // Steps of 3 through ten sentences give eight different ones: index 0 takes 0, 3, 6, 9, 2, 5,
    // 8, 1.
    for (int sentence = 0; sentence < 8; ++sentence)
        paragraph.add (sentences[(index + sentence * 3) % 10]);
    product.description = paragraph.joinIntoString (" ");

    for (int feature = 0; feature < 5; ++feature)
        product.features.add (juce::String (sentences[(index + feature) % 10]).upToFirstOccurrenceOf (",", false, false));
    product.whatsNew = { "Faster loading of presets", "Fixed a crash when the host changed sample rate mid-session" };
    product.facts = { { "Format", "VST3" }, { "Presets", juce::String (50 + index % 300) }, { "Size", juce::String (4 + index % 90) + " MB" } };
    return product;
}

PictureScene sceneFor (const juce::String& kindKey)
{
    if (kindKey == "effect")
        return PictureScene::reverb;
    if (kindKey == "songwriting")
        return PictureScene::songwriting;
    return PictureScene::synth;
}
}

juce::String writeLargeCatalog (int productCount, const juce::File& folder, const juce::File& signingKey)
{
    if (productCount < 1)
        return "The number of products must be 1 or more";
    if (auto error = DemoFiles::prepareFolder (folder); error.isNotEmpty())
        return error;

    // A handful of pictures, shared by every product of a kind, keeps the folder small.
    std::map<juce::String, GeneratedFiles> picturesByKind;
    // These must cover every value in kinds; the lookup by kind below would otherwise quietly add
    // an entry without pictures.
    for (const auto* kindKey : { "instrument", "effect", "songwriting" })
    {
        DemoProduct sample;
        sample.id = juce::String ("bench-") + kindKey;
        sample.name = "Benchmark " + juce::String (kindKey);
        sample.kindKey = kindKey;
        sample.cardScene = sceneFor (kindKey);
        sample.pictures = { { "Main view", PictureShape::wide, sceneFor (kindKey) } };
        if (auto error = DemoFiles::writePictures (sample, folder, picturesByKind[kindKey]); error.isNotEmpty())
            return error;
    }

    std::vector<DemoProduct> products;
    std::vector<GeneratedFiles> files;
    for (int index = 0; index < productCount; ++index)
    {
        products.push_back (makeProduct (index));
        // A copy, because writePackage fills in this product's package while the shared entry must
        // stay as it was for the next product.
        files.push_back (picturesByKind[products.back().kindKey]);

        auto recipe = DemoFiles::packageRecipeFor (products.back());
        // Without this each of the two libraries in a package would take at least 48 KB, which
        // adds up over thousands of products.
        recipe.pluginBinarySize = 256;
        if (auto error = DemoFiles::writePackage (recipe, folder, files.back()); error.isNotEmpty())
            return error;
    }

    return DemoFiles::writeCatalog (makeCatalogJson (products, files, false), folder,
                                    signingKey.existsAsFile() ? signingKey : juce::File());
}
