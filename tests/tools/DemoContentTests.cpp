#include "platform/FileModes.h"
#include "support/MakerServerProcess.h"
#include "support/StudioHost.h"
#include "tools/ChildProgram.h"
#include "tools/PackageChecks.h"
#include "support/TempFolder.h"
#include "tools/SignatureCheck.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <sys/stat.h>

#include <cstring>
#include <map>

namespace
{
const juce::File buildFolder (VORN_TEST_BUILD_FOLDER);

// Package and picture references in the catalog are relative to this file's folder.
juce::File webCatalog() { return MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json"); }

// This helper and the next ones give an empty value for a missing field, so a gap in the catalog
// shows up as a failed comparison with the expected value.
juce::var products (const juce::var& catalog) { return catalog.getProperty ("products", {}); }

juce::String text (const juce::var& object, const char* name) { return object.getProperty (name, {}).toString(); }

juce::var linuxPackage (const juce::var& product) { return product.getProperty ("packages", {}).getProperty ("linux", {}); }

/** Sold in the shop: neither free nor without a price. */
bool isSold (const juce::var& product)
{
    // Being free wins over a price. The Studio counts as sold through its editions, even if it has
    // no price of its own.
    return ! (bool) product.getProperty ("free", false)
        && ((double) product.getProperty ("price", 0.0) > 0.0 || product.hasProperty ("editions"));
}

const juce::StringArray studioEditions { "studio-lite", "studio-pro", "studio-pro-ai" };

/** The file a package reference names: beside the catalog, or for a "shop:" one, in the site's shop folder. */
juce::File packageFile (const juce::File& catalogFile, const juce::String& reference)
{
    // "shop:/packages/studio-pro.zip" becomes shop-sim/packages/studio-pro.zip below the site
    // folder.
    if (reference.startsWith ("shop:"))
        return MakerServerProcess::demoSiteFolder().getChildFile ("shop-sim" + reference.fromFirstOccurrenceOf ("shop:", false, false));
    return catalogFile.getParentDirectory().getChildFile (reference);
}

juce::String entryText (juce::ZipFile& zip, const juce::String& entryName)
{
    return PackageChecks::readEntry (zip, entryName).toString();
}
}

TEST (DemoContent, CatalogListsTheDemoProductsInBothCopies)
{
    const auto web = juce::JSON::parse (webCatalog());
    const auto developer = juce::JSON::parse (MakerServerProcess::developerCatalog());
    // These must stop the test: getArray gives null for anything but an array, and the loops below
    // dereference it.
    ASSERT_TRUE (products (web).isArray()) << webCatalog().getFullPathName();
    ASSERT_TRUE (products (developer).isArray());

    // The ids are the marks drawn for the Hub, and tests of every part name them.
    const juce::StringArray expectedIds { "corvale-one", "corvale-poly", "corvale-bass", "corvale-wave", "penthal-hall",
                                          "penthal-plate", "penthal-shimmer", "penthal-room", "marlow", "marlow-kits",
                                          "marlow-perc", "ostra-comp", "ostra-limit", "ostra-tape", "lumen-chords",
                                          "lumen-melody", "lumen-lyric", "sable-keys", "sable-strings", "sable-choir",
                                          "vey-delay", "vey-chorus", "vey-echo", "studio" };
    juce::StringArray ids;
    int upperCaseDigests = 0;
    for (const auto& product : *products (web).getArray())
    {
        ids.add (text (product, "id"));
        const auto digest = text (linuxPackage (product), "sha256");
        // Counts a digest only when lower-casing changes it, so a product without a digest adds
        // nothing.
        upperCaseDigests += digest != digest.toLowerCase() ? 1 : 0;

        if (text (product, "kind") == "studio")
        {
            // The Studio is an application with a program to start and editions to choose from;
            // the other products are plugin bundles named after the product, as in "Corvale
            // One.vst3".
            EXPECT_EQ (text (product.getProperty ("app", {}), "linuxExe"), "elvarin-studio");
            EXPECT_EQ (product.getProperty ("editions", {}).size(), 3);
        }
        else
        {
            EXPECT_EQ (text (product, "bundle"), text (product, "name") + ".vst3");
        }
    }
    // The order counts too: the Studio has to come last, where the launch test below looks for it.
    EXPECT_EQ (ids, expectedIds);
    EXPECT_EQ (upperCaseDigests, 1) << "one product writes its digest in upper case, for readers to cope with";

    // Without an account, the web copy hands out only what isn't sold; the developer copy,
    // read from disk, installs everything. Otherwise the copies differ only in the developer
    // flag, and only the web copy is signed.
    EXPECT_FALSE (web.hasProperty ("developer"));
    EXPECT_TRUE ((bool) developer.getProperty ("developer", false));
    // From here on the developer copy is changed step by step until it should equal the web copy;
    // the differences allowed are checked on the way.
    developer.getDynamicObject()->removeProperty ("developer");
    // Products are paired by position, so both copies must list them in the same order.
    for (int index = 0; index < products (web).size(); ++index)
    {
        const auto webProduct = products (web)[index];
        const auto developerProduct = products (developer)[index];
        const auto id = text (webProduct, "id");
        const auto webUrl = text (linuxPackage (webProduct), "url");
        const auto developerUrl = text (linuxPackage (developerProduct), "url");

        EXPECT_TRUE (developerUrl.startsWith ("packages/")) << id;
        // What isn't sold has the same address in both copies. The Studio's keeps the {edition}
        // placeholder, and another sold product gets its id in the shop path.
        const auto expectedWebUrl = ! isSold (webProduct) ? developerUrl
                                  : id == "studio"        ? juce::String ("shop:/packages/{edition}.zip")
                                                          : "shop:/packages/" + id + ".zip";
        EXPECT_EQ (webUrl, expectedWebUrl) << id;

        // A var refers to its object rather than copying it, so this changes the product inside
        // developer. Without it, the differing package entries would make the comparison after the
        // loop fail.
        developerProduct.getDynamicObject()->setProperty ("packages", webProduct.getProperty ("packages", {}));
    }
    // Comparing the printed JSON covers every remaining field, including ones this test doesn't
    // name, and their order.
    EXPECT_EQ (juce::JSON::toString (developer), juce::JSON::toString (web));
    EXPECT_FALSE (MakerServerProcess::developerCatalog().getSiblingFile ("catalog.json.sig").exists());

    const SignatureCheck signatures;
    if (signatures.isReady())
    {
        juce::MemoryBlock bytes;
        // The signature is checked against the file's raw bytes, since JSON that was parsed and
        // printed again could differ in spacing.
        ASSERT_TRUE (webCatalog().loadFileAsData (bytes));
        EXPECT_TRUE (signatures.verifies (bytes, webCatalog().getSiblingFile ("catalog.json.sig").loadFileAsString()));
    }
}

TEST (DemoContent, EveryPackageAndPictureIsWhatTheCatalogSays)
{
    for (const auto& catalogFile : { webCatalog(), MakerServerProcess::developerCatalog() })
    {
        const auto catalog = juce::JSON::parse (catalogFile);
        ASSERT_TRUE (products (catalog).isArray()) << catalogFile.getFullPathName();

        for (const auto& product : *products (catalog).getArray())
        {
            const auto name = text (product, "name");
            const auto package = linuxPackage (product);
            // Both systems share one zip, which is why the Studio's package is checked for a Linux
            // and a Windows program below.
            EXPECT_EQ (text (product.getProperty ("packages", {}).getProperty ("windows", {}), "url"), text (package, "url")) << name;

            // The Studio's shop reference stands for one package per edition, so it names no digest.
            const auto reference = text (package, "url");
            const auto isPerEdition = reference.contains ("{edition}");
            // An ordinary product takes one pass with an empty edition, and its reference stays as
            // it is. The Studio takes three, for studio-lite.zip, studio-pro.zip and
            // studio-pro-ai.zip.
            for (const auto& edition : isPerEdition ? studioEditions : juce::StringArray { juce::String() })
            {
                const auto zipFile = packageFile (catalogFile, reference.replace ("{edition}", edition));
                juce::MemoryBlock zipBytes;
                ASSERT_TRUE (zipFile.loadFileAsData (zipBytes)) << zipFile.getFullPathName();
                if (isPerEdition)
                {
                    EXPECT_EQ (text (package, "sha256"), "") << name;
                }
                else
                {
                    // The catalog's digest is lower-cased first because one product writes it in
                    // upper case.
                    EXPECT_EQ (PackageChecks::sha256 (zipBytes), text (package, "sha256").toLowerCase()) << name;
                    EXPECT_EQ ((juce::int64) package.getProperty ("size", 0), (juce::int64) zipBytes.getSize()) << name;
                }

                // The stream reads zipBytes in place without copying, so the block has to outlive
                // zip; zip deletes the stream itself.
                juce::ZipFile zip (new juce::MemoryInputStream (zipBytes, false), true);
                if (product.hasProperty ("app"))
                {
                    const auto app = product.getProperty ("app", {});
                    // The executable mode has to be stored in the zip for the Linux program; for
                    // the Windows one it is enough that the entry exists.
                    EXPECT_TRUE (PackageChecks::isExecutable (zip, text (app, "folder") + "/" + text (app, "linuxExe"))) << name;
                    EXPECT_NE (zip.getEntry (text (app, "folder") + "/" + text (app, "exe")), nullptr) << name;
                    // Which edition was installed shows in the app folder; without an account, the developer copy's is Lite.
                    EXPECT_EQ (entryText (zip, text (app, "folder") + "/edition.txt"), (isPerEdition ? edition : "studio-lite") + "\n") << name;
                }
                else
                {
                    const auto bundle = text (product, "bundle");
                    EXPECT_EQ (PackageChecks::bundleVersion (zip, bundle), text (product, "version")) << name;
                    EXPECT_TRUE (PackageChecks::isExecutable (zip, bundle + "/Contents/x86_64-linux/" + name + ".so")) << name;
                }
            }

            // What is sold never lies beside the web copy, where anyone could fetch it.
            if (catalogFile == webCatalog() && isSold (product))
            {
                // This is the name an unsold package has there, such as corvale-one-1.4.2.zip, so
                // a sold product's zip put in the wrong folder would be found.
                const auto plainName = text (product, "id") + "-" + text (product, "version") + ".zip";
                EXPECT_FALSE (webCatalog().getSiblingFile ("packages").getChildFile (plainName).exists()) << name;
            }
        }
    }

    // Pictures are shared by both copies; check the web copy's against the stated sizes.
    // Held in a variable: iterating the array of a temporary would read it after it is freed.
    const auto webProducts = products (juce::JSON::parse (webCatalog()));
    for (const auto& product : *webProducts.getArray())
    {
        const auto folder = webCatalog().getParentDirectory();
        // A picture that is missing or unreadable loads as an invalid image with empty bounds, so
        // it fails here as well.
        EXPECT_TRUE (juce::ImageFileFormat::loadFrom (folder.getChildFile (text (product, "card")))
                         .getBounds()
                     == juce::Rectangle<int> (960, 540))
            << text (product, "id");

        const auto* pictures = product.getProperty ("pictures", {}).getArray();
        ASSERT_NE (pictures, nullptr);
        EXPECT_TRUE (pictures->size() >= 1 && pictures->size() <= 4) << text (product, "id");
        for (const auto& picture : *pictures)
        {
            // The sizes come from decoding the picture, so a changed image with an old catalog
            // entry is noticed.
            const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (text (picture, "url")));
            EXPECT_EQ (image.getWidth(), (int) picture.getProperty ("width", 0)) << text (picture, "url");
            EXPECT_EQ (image.getHeight(), (int) picture.getProperty ("height", 0)) << text (picture, "url");
        }
    }
}

TEST (DemoContent, StudioPackageUnpacksToTheStandInThatRecordsItsLaunch)
{
    const auto catalogFile = MakerServerProcess::developerCatalog();
    const auto catalog = juce::JSON::parse (catalogFile);
    // The Studio is expected at the end of the list; the check of its id stops the test if the
    // order has changed.
    const auto studio = products (catalog)[products (catalog).size() - 1];
    ASSERT_EQ (text (studio, "id"), "studio");

    // Unpacked with Info-ZIP's unzip, not JUCE, so the mode really comes from the zip.
    const TempFolder scratch;
    const auto& folder = scratch.get();
    const auto zipFile = catalogFile.getParentDirectory().getChildFile (text (linuxPackage (studio), "url"));
    juce::ChildProcess unzip;
    ASSERT_TRUE (unzip.start ({ "unzip", "-q", zipFile.getFullPathName(), "-d", folder.getFullPathName() }));
    // Reading until the output closes comes before the wait, so unzip can't get stuck on a full
    // pipe.
    unzip.readAllProcessOutput();
    ASSERT_TRUE (unzip.waitForProcessToFinish (30000));
    ASSERT_EQ (unzip.getExitCode(), 0u);

    const auto program = folder.getChildFile ("Elvarin Studio/elvarin-studio");
    struct stat status
    {};
    ASSERT_EQ (stat (program.getFullPathName().toRawUTF8(), &status), 0);
    // Only the owner's execute bit matters, since the test starts the program as the user who
    // unpacked it.
    EXPECT_NE (status.st_mode & S_IXUSR, 0u);

    // The Hub passes the out folder with its quotes still on when a launch text is split on spaces only.
    const auto outFolder = folder.getChildFile ("studio out");
    const auto quotedOut = "\"" + outFolder.getFullPathName() + "\"";
    // Without a display it records the launch and ends, so no window is left behind.
    const auto pid = ChildProgram::start ({ program.getFullPathName(), "--port", "9001", "--out", quotedOut },
                                          { "DISPLAY" }, { "VORN_AI_URL=http://127.0.0.1:9/ai" });
    // start returns 0 on failure, and waiting on pid 0 would mean any child in this process's
    // group.
    ASSERT_GT (pid, 0);
    ASSERT_TRUE (ChildProgram::waitForExit (pid, 20000));

    const auto launch = juce::JSON::parse (outFolder.getChildFile ("launch.json"));
    // The recorded id must be that of the process started here, so the file comes from this launch
    // and not from a helper process.
    EXPECT_EQ ((int) launch.getProperty ("pid", 0), (int) pid);
    EXPECT_EQ ((int) launch.getProperty ("port", 0), 9001);
    // The program has to strip the quotes for its folder, while argv below keeps them as passed.
    // Index 4 is the value after "--out": program, "--port", "9001", "--out", folder.
    EXPECT_EQ (text (launch, "out"), outFolder.getFullPathName());
    EXPECT_EQ (text (launch, "aiUrl"), "http://127.0.0.1:9/ai");
    EXPECT_EQ (launch.getProperty ("argv", {})[4].toString(), quotedOut);
}

TEST (DemoContent, LargeCatalogHasTheRequestedProductsAndSignature)
{
    const TempFolder scratch;
    const auto& folder = scratch.get();
    juce::StringArray command { buildFolder.getChildFile ("bin/vorn-demo-content").getFullPathName(),
                                "--products", "40", "--out", folder.getFullPathName() };
    // The key is optional, so the generator also has to work on a computer that doesn't have one.
    if (MakerServerProcess::devKeyFile().existsAsFile())
        command.addArray ({ "--key", MakerServerProcess::devKeyFile().getFullPathName() });

    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (command));
    // The output is read before the wait, so a full pipe can't block the generator, and it is kept
    // to explain a bad exit code.
    const auto output = generator.readAllProcessOutput();
    ASSERT_TRUE (generator.waitForProcessToFinish (60000));
    ASSERT_EQ (generator.getExitCode(), 0u) << output;

    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.getChildFile ("catalog.json").loadFileAsData (bytes));
    // The catalog is parsed from the same bytes whose signature is checked at the end.
    const auto catalog = juce::JSON::parse (bytes.toString());
    ASSERT_EQ (products (catalog).size(), 40);

    juce::StringArray ids;
    for (const auto& product : *products (catalog).getArray())
    {
        // A repeated id isn't added again, so a single duplicate among the 40 would leave 39 and
        // fail the count below.
        ids.addIfNotAlreadyThere (text (product, "id"));
        const auto package = product.getProperty ("packages", {}).getProperty ("linux", {});
        juce::MemoryBlock zip;
        ASSERT_TRUE (folder.getChildFile (text (package, "url")).loadFileAsData (zip));
        // Unlike in the demo catalog, the digest is compared as written, so upper case would fail
        // here.
        EXPECT_EQ (PackageChecks::sha256 (zip), text (package, "sha256"));
        EXPECT_TRUE (folder.getChildFile (text (product, "card")).existsAsFile());
    }
    EXPECT_EQ (ids.size(), 40) << "ids are unique";

    const SignatureCheck signatures;
    if (signatures.isReady())
    {
        EXPECT_TRUE (signatures.verifies (bytes, folder.getChildFile ("catalog.json.sig").loadFileAsString()));
    }
}

TEST (DemoContent, TwoProductsCarryRealPluginsThatAHostLoadsInEveryVersion)
{
    // The catalog's versions and the newer ones the maker server publishes on request.
    const auto site = MakerServerProcess::demoSiteFolder();
    struct Case
    {
        const char* package;
        const char* name;
        const char* version;
    };
    TempFolder unpacked;
    // Each product appears twice, with the version in the web catalog's folder and the newer one
    // from releases, because an update must load as well as a first install.
    for (const auto& c : { Case { "hub/packages/corvale-one-1.4.2.zip", "Corvale One", "1.4.2" },
                           Case { "releases/corvale-one-1.5.0.zip", "Corvale One", "1.5.0" },
                           Case { "hub/packages/vey-delay-1.0.0.zip", "Vey Delay", "1.0.0" },
                           Case { "releases/vey-delay-1.0.1.zip", "Vey Delay", "1.0.1" } })
    {
        const auto bundle = juce::String (c.name) + ".vst3";
        juce::ZipFile zip (site.getChildFile (c.package));
        EXPECT_EQ (PackageChecks::bundleVersion (zip, bundle), c.version) << c.package;
        const auto library = PackageChecks::readEntry (zip, bundle + "/Contents/x86_64-linux/" + c.name + ".so");
        // The size is checked first so that memcmp has four bytes to read. The literal is split
        // because E is a hex digit and would otherwise become part of the \x7f escape.
        EXPECT_TRUE (library.getSize() > 4 && std::memcmp (library.getData(), "\x7f" "ELF", 4) == 0) << c.package << ": a real library";

        // Each version in a folder of its own, as one computer would have it.
        const auto folder = unpacked / juce::String (c.version);
        ASSERT_TRUE (zip.uncompressTo (folder).wasOk());
        // The mode is set by hand so that the scan doesn't depend on what unpacking does with file
        // modes.
        FileModes::setMode (folder.getChildFile (bundle + "/Contents/x86_64-linux/" + c.name + ".so"), 0755);
        const auto scan = HostScan::of ({ folder });
        // Comparing the whole map also rules out a second plugin in the folder, besides a wrong
        // name or version; the host's output is shown to explain a failure.
        EXPECT_EQ (scan.versions, (std::map<juce::String, juce::String> { { c.name, c.version } })) << scan.output;
        EXPECT_TRUE (scan.failures.empty()) << scan.output;
    }

    // A stand-in's package holds no library a host can load.
    juce::ZipFile standIn (site.getChildFile ("hub/packages/penthal-hall-2.4.1.zip"));
    // The entry must not begin with the ELF mark that the real libraries above have to carry.
    EXPECT_FALSE (PackageChecks::readEntry (standIn, "Penthal Hall.vst3/Contents/x86_64-linux/Penthal Hall.so").toString().startsWith ("\x7f" "ELF"));
}
