/*
 * Runs downloadPackage from fetch to unpacked files against a local maker server that can be told
 * to cut, refuse or redirect its answers. The server and its catalog are started once for the
 * suite, while each test gets a new hub folder and works on its own copy of a product, whose
 * address, digest or size it may change. The tests compare the error text and the unpacked path,
 * look at what lies on disk and ask the server how many bytes it sent. A final test checks the
 * progress arithmetic without a server.
 */
#include "catalog/CatalogLoader.h"
#include "catalog/References.h"
#include "install/download/PackageDownload.h"
#include "install/download/PackageFetch.h"
#include "platform/FileModes.h"
#include "platform/Folders.h"
#include "support/Commands.h"
#include "support/JsonObject.h"
#include "support/JucePrinters.h"
#include "support/MakerServerProcess.h"
#include "support/TempFolder.h"

#include <CatalogKeyValue.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
/** The demo catalog from a real maker server (shared by the suite, its faults reset before
    each test), and a test folder that holds the Hub's temp folder for each test. */
class PackageDownload : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Without the development key the server pointer stays null. SetUp takes that as the sign
        // to skip each test.
        if (! CatalogKeyValue::isDevelopmentKey)
            return;
        server = std::make_unique<MakerServerProcess>();
        // The address comes from the running server, so the server has to be created first.
        catalog = std::make_unique<Catalog::Contents> (Catalog::load (server->catalogUrl()));
    }

    static void TearDownTestSuite()
    {
        catalog.reset();
        server.reset();
    }

    void SetUp() override
    {
        // Skipping here keeps the test body from running, but GoogleTest still calls TearDown,
        // which is why TearDown makes the same null check.
        if (server == nullptr)
            GTEST_SKIP() << "the maker server signs with the development key (VORN_HUB_DEV_KEY=ON)";
        ASSERT_TRUE (server->isRunning());
        ASSERT_TRUE (catalog->error.isEmpty()) << catalog->error;
        // Besides clearing faults, this has to run before each test because some of them compare
        // exact totals of served bytes, in which transfers of earlier tests must not count.
        ASSERT_TRUE (server->control ("reset", jsonObject ({})));

        // Read before test mode is entered, so that TearDown can put back the value the process
        // started with.
        previousTestDir = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {});
        Folders::enterTestMode (hubFolder());
    }

    void TearDown() override
    {
        if (server == nullptr)
            return;
        Folders::setTestFolderOverrides ({});
        Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", previousTestDir);
    }

    juce::File hubFolder() const { return scratch / "hub"; }

    // Returns a copy, so a test can change the package's address or digest without touching the
    // catalog the suite shares. An unknown id records a failure and gives an empty product, and
    // the test goes on.
    static Catalog::Product product (const juce::String& id)
    {
        for (auto& candidate : catalog->products)
            if (candidate.id == id)
                return candidate;
        ADD_FAILURE() << "no product " << id;
        return {};
    }

    /** The Studio, with its Lite edition's package taken straight from the shop's files
        (the shop itself hands it out only with a sign-in). */
    static Catalog::Product studioFromFile()
    {
        auto studio = product ("studio");
        studio.linuxPackage.url = MakerServerProcess::demoSiteFolder().getChildFile ("shop-sim/packages/studio-lite.zip").getFullPathName();
        // The catalog's digest is cleared so that the file taken from the shop's folder isn't
        // measured against it.
        studio.linuxPackage.sha256 = {};
        return studio;
    }

    /** Every file and folder the download left, outside the Hub's temp folder. */
    juce::StringArray placedOutsideTemp() const
    {
        juce::StringArray outside;
        // Links are listed but not followed, so a link in the hub folder counts as one item and
        // what it points at stays out of the list.
        for (auto& file : hubFolder().findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                      juce::File::FollowSymlinks::no))
            if (file != Folders::hubTempFolder() && ! file.isAChildOf (Folders::hubTempFolder()))
                outside.add (file.getFullPathName());
        return outside;
    }

    /** A zip with the given entries, each holding a line of text. */
    juce::File zipWith (const juce::String& name, const juce::StringArray& entryNames) const
    {
        // Entry names go into the archive exactly as given, which lets a test store one such as
        // "../evil.txt". The memory block is a temporary, so each stream is told to keep its own
        // copy, since the builder reads the streams later, in writeToStream.
        juce::ZipFile::Builder builder;
        for (auto& entryName : entryNames)
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("text\n", 5), true), 0, entryName,
                              juce::Time::getCurrentTime());

        // Archives go to the fixtures folder, which is apart from the hub folder, so
        // placedOutsideTemp doesn't report them.
        const auto file = fixtures / name;
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && builder.writeToStream (out, nullptr)) << name;
        return file;
    }

    static inline std::unique_ptr<MakerServerProcess> server;
    // Tests must not change this: it is loaded once and the next test reads the same contents.
    static inline std::unique_ptr<Catalog::Contents> catalog;
    TempFolder scratch;
    TempFolder fixtures;
    juce::String previousTestDir;
};

bool isExecutableByOwner (const juce::File& file)
{
    // A negative mode has to be ruled out first, because -1 has all its bits set and would pass
    // the test for the owner's execute bit.
    const auto mode = FileModes::getMode (file);
    return mode >= 0 && (mode & 0100) != 0;
}
}

TEST_F (PackageDownload, FreePluginDownloadsChecksAndUnpacksWithSteadyProgress)
{
    const auto plugin = product ("corvale-one");
    std::vector<float> progress;

    const auto result = downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, { [&] (float value) { progress.push_back (value); } });

    ASSERT_EQ (result.error, "");
    // The work folder is named after the product's id. It holds package.zip and the unpacked
    // folder side by side, and the archive is still there after unpacking.
    const auto work = Folders::hubTempFolder().getChildFile ("corvale-one");
    EXPECT_EQ (juce::File (result.from), work.getChildFile ("unpacked/Corvale One.vst3"));
    EXPECT_TRUE (juce::File (result.from).getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile());
    EXPECT_TRUE (isExecutableByOwner (juce::File (result.from).getChildFile ("Contents/x86_64-linux/Corvale One.so")));
    EXPECT_EQ (work.getChildFile ("package.zip").getSize(), plugin.localPackage().size);

    ASSERT_FALSE (progress.empty());
    EXPECT_FLOAT_EQ (progress.back(), 1.0f);
    // Progress may stand still but not fall. The first value has no predecessor and is compared
    // with 0.
    for (size_t i = 0; i < progress.size(); ++i)
    {
        EXPECT_GE (progress[i], i == 0 ? 0.0f : progress[i - 1]) << "step " << i;
        EXPECT_LE (progress[i], 1.0f) << "step " << i;
    }
    EXPECT_TRUE (placedOutsideTemp().isEmpty()) << placedOutsideTemp().joinIntoString ("\n");
}

TEST_F (PackageDownload, AStopRequestEndsTheTransferWithoutAPackage)
{
    // A Hub that is closing or a job cancelled stops its download, from the web and from a file alike.
    const auto plugin = product ("corvale-one");
    // The same product with its package in a local zip, so that the loop below takes both the web
    // and the file route. The digest is cleared because this small archive isn't the one the
    // catalog describes.
    auto local = plugin;
    local.linuxPackage.url = zipWith ("local.zip", { "Corvale One.vst3/Contents/Resources/moduleinfo.json" }).getFullPathName();
    local.linuxPackage.sha256 = {};

    StopSignal stopped;
    // Raised before the call, so both routes meet a stop that is already set.
    stopped.raise();
    PackageDownloadOptions options;
    options.stop = &stopped;
    for (const auto& candidate : { plugin, local })
    {
        const auto result = downloadPackage (Folders::hubTempFolder(), catalog->source, candidate, options);
        // A stop is reported by its own flag with an empty error, so a caller that looks at the
        // error alone would take it for success. The empty path shows that there is no package.
        EXPECT_TRUE (result.stopped) << candidate.localPackage().url;
        EXPECT_EQ (result.error, "");
        EXPECT_EQ (result.from, "");
        EXPECT_TRUE (placedOutsideTemp().isEmpty());
    }
}

TEST_F (PackageDownload, TheStudiosProgramStaysExecutable)
{
    const auto studio = studioFromFile();
    ASSERT_TRUE (studio.isApp());

    const auto result = downloadPackage (Folders::hubTempFolder(), catalog->source, studio);

    ASSERT_EQ (result.error, "");
    // For an app the result points at its folder inside unpacked, where a plugin's result points
    // at its bundle.
    EXPECT_EQ (juce::File (result.from), Folders::hubTempFolder().getChildFile ("studio/unpacked").getChildFile (studio.appFolder));
    EXPECT_TRUE (isExecutableByOwner (juce::File (result.from).getChildFile (studio.localExe())));
}

TEST_F (PackageDownload, ALocalPackageKeepsItsLinksAndModes)
{
    // Made with the zip tool, which stores Unix modes and (with -y) links as links.
    const auto bundle = fixtures / "Linked.vst3";
    const auto program = bundle.getChildFile ("Contents/x86_64-linux/Linked.so");
    ASSERT_TRUE (fixtures.write ("Linked.vst3/Contents/x86_64-linux/Linked.so", "binary").existsAsFile());
    fixtures.write ("Linked.vst3/Contents/Resources/moduleinfo.json", "{}");
    // The leading 4 is the set-user-ID bit. Unpacking must drop it and keep the rest, so 04755
    // becomes 0755 below.
    ASSERT_TRUE (FileModes::setMode (program, 04755));
    // The target is relative, so the link still works after the bundle is unpacked somewhere else.
    // Its text must come back unchanged.
    ASSERT_TRUE (juce::File::createSymbolicLink (bundle.getChildFile ("Contents/current"), "x86_64-linux", false));
    // With sh -c the first argument after the script becomes $0, so the folder's path reaches the
    // shell as data and needs no quoting of its own. Changing into the folder first makes the
    // entry names start at Linked.vst3.
    ASSERT_EQ (runCommand ({ "sh", "-c", "cd \"$0\" && zip -qry linked.zip Linked.vst3", fixtures.get().getFullPathName() }), 0);

    auto plugin = product ("corvale-one");
    plugin.bundle = "Linked.vst3";
    // No digest and a size of 0, so neither check from the catalog applies to the archive made
    // above.
    plugin.linuxPackage = { "shop:linked", "", 0 };

    // The replacing address wins over the catalog's; an empty digest skips the check.
    const auto result = downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, { {}, {}, {}, (fixtures / "linked.zip").getFullPathName() });

    ASSERT_EQ (result.error, "");
    const juce::File unpackedBundle (result.from);
    const auto link = unpackedBundle.getChildFile ("Contents/current");
    EXPECT_TRUE (FileModes::isSymbolicLink (link));
    EXPECT_EQ (FileModes::readLink (link), "x86_64-linux");
    EXPECT_EQ (FileModes::getMode (unpackedBundle.getChildFile ("Contents/x86_64-linux/Linked.so")), 0755) << "no set-user bit";
    EXPECT_EQ (FileModes::getMode (unpackedBundle.getChildFile ("Contents/Resources/moduleinfo.json")) & 0111, 0);
}

TEST_F (PackageDownload, ADownloadThatBrokeOffIsKeptAndTheNextOneContinuesIt)
{
    // Corvale One is a real plugin of a few megabytes: every try is cut after a tenth.
    const auto plugin = product ("corvale-one");
    const auto path = "/hub/" + plugin.linuxPackage.url;
    const auto size = plugin.linuxPackage.size;
    ASSERT_GT (size, 1'000'000);
    // Each of the next three answers ends after size / 10 bytes. The first download makes three
    // tries, which uses up the cuts, and the second one then meets a server that answers in full.
    ASSERT_TRUE (server->control ("cut", jsonObject ({ { "path", path }, { "bytes", size / 10 }, { "times", 3 } })));

    PackageDownloadOptions options;
    options.retries = { 3, 0 };
    auto result = downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, options);
    EXPECT_EQ (result.error, "Couldn't fetch Corvale One");

    const auto workFolder = Folders::hubTempFolder().getChildFile ("corvale-one");
    // The division comes first because each cut is rounded down by itself. A size of 1,234,567
    // gives 3 * 123,456 = 370,368, while 3 * size / 10 would give 370,370.
    EXPECT_EQ (workFolder.getChildFile ("package.zip").getSize(), 3 * (size / 10)) << "three tenths kept";
    ASSERT_TRUE (workFolder.getChildFile ("partial.json").existsAsFile());

    result = downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, options);
    EXPECT_EQ (result.error, "");
    EXPECT_TRUE (juce::File (result.from).getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile());
    EXPECT_FALSE (workFolder.getChildFile ("partial.json").exists()) << "a finished download keeps no note";

    const auto served = server->controlReply ("served", jsonObject ({ { "path", path } }));
    ASSERT_TRUE (served.has_value());
    // The three cut answers and the remainder add up to exactly one package. That makes four
    // requests: three from the first download and one from the second.
    EXPECT_EQ ((juce::int64) served->getProperty ("bytes", 0), size) << "not a byte twice";
    EXPECT_EQ ((int) served->getProperty ("requests", 0), 4);

    // Another digest in the catalog means another package: the kept part is not used.
    ASSERT_TRUE (server->control ("cut", jsonObject ({ { "path", path }, { "bytes", size / 10 }, { "times", 3 } })));
    EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, options).error, "Couldn't fetch Corvale One");
    auto changed = plugin;
    // Differs from the digest the kept part was noted with. The new download therefore starts from
    // the first byte and, once complete, fails the comparison with this digest.
    changed.linuxPackage.sha256 = juce::String::repeatedString ("0", 64);
    EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, changed, options).error, "Corvale One's download didn't match the catalog. Try again");
    const auto servedAgain = server->controlReply ("served", jsonObject ({ { "path", path } }));
    // The server's count has run on since the start of the test: one whole package, three new
    // tenths, then a whole one for the changed digest. With 2,000,000 bytes that is 2,000,000 +
    // 600,000 + 2,000,000 = 4,600,000. Continuing the kept part would have added just 1,400,000 at
    // the end.
    EXPECT_EQ ((juce::int64) servedAgain->getProperty ("bytes", 0), size + 3 * (size / 10) + size) << "fetched whole again";
}

TEST_F (PackageDownload, APackageWithoutADigestIsFetchedWholeEveryTime)
{
    // Nothing could tell a continued file from two files joined: no part is kept or continued.
    auto plugin = product ("corvale-one");
    plugin.linuxPackage.sha256 = {};
    const auto path = "/hub/" + plugin.linuxPackage.url;
    const auto size = plugin.linuxPackage.size;
    ASSERT_TRUE (server->control ("cut", jsonObject ({ { "path", path }, { "bytes", size / 10 }, { "times", 2 } })));

    PackageDownloadOptions options;
    // Two tries for two cuts, so the first download fails and the next one meets no cut.
    options.retries = { 2, 0 };
    EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, options).error, "Couldn't fetch Corvale One");
    EXPECT_FALSE (Folders::hubTempFolder().getChildFile ("corvale-one/partial.json").exists());

    EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, options).error, "");
    const auto served = server->controlReply ("served", jsonObject ({ { "path", path } }));
    ASSERT_TRUE (served.has_value());
    // Each cut try began at the first byte again and cost a tenth. With 2,000,000 bytes the total
    // is 2 * 200,000 + 2,000,000 = 2,400,000, where continuing would have kept it at 2,000,000.
    EXPECT_EQ ((juce::int64) served->getProperty ("bytes", 0), 2 * (size / 10) + size) << "the last try fetched it whole";
}

TEST_F (PackageDownload, AKeptPartBelongsToTheAddressItWasFetchedFrom)
{
    // The Studio's editions share one catalog reference: each edition's address is a package
    // of its own, so a part kept of one is never continued with another.
    auto edition = product ("corvale-one");
    // Taken from the catalog's address before that is overwritten with the shop reference below,
    // since the server's faults and counts go by the path that is really requested.
    const auto path = "/hub/" + edition.linuxPackage.url;
    const auto size = edition.linuxPackage.size;
    edition.linuxPackage.url = "shop:/packages/{edition}.zip";
    ASSERT_TRUE (server->control ("cut", jsonObject ({ { "path", path }, { "bytes", size / 10 } })));

    PackageDownloadOptions options;
    options.retries = { 1, 0 };
    // The address that is fetched. The product's own reference stays the same in both downloads,
    // so this is the only thing that tells the two packages apart.
    options.replacingUrl = server->baseUrl() + path;
    EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, edition, options).error, "Couldn't fetch Corvale One");
    const auto note = juce::JSON::parse (Folders::hubTempFolder().getChildFile ("corvale-one/partial.json"));
    // The note must name the fetched address and not the shop reference, or the second download
    // couldn't see that its address is another one.
    EXPECT_EQ (note.getProperty ("url", {}).toString(), options.replacingUrl);

    // The same bytes at another address: fetched whole, from the start.
    const auto otherPath = "/hops/0" + path;
    options.replacingUrl = server->baseUrl() + otherPath;
    EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, edition, options).error, "");
    const auto served = server->controlReply ("served", jsonObject ({ { "path", otherPath } }));
    ASSERT_TRUE (served.has_value());
    // Counted for the second path alone. A download that continued the kept tenth would have asked
    // for about nine tenths here.
    EXPECT_EQ ((juce::int64) served->getProperty ("bytes", 0), size);
}

TEST_F (PackageDownload, WhatTheShopSaysOfAPackageIsCheckedLikeTheCatalog)
{
    // A shop reference that stands for every edition carries no digest in the catalog: the
    // shop's answer gives the package's digest and size.
    const auto plugin = product ("corvale-one");
    const auto right = plugin.linuxPackage.sha256, wrong = juce::String::repeatedString ("0", 64);
    const auto size = plugin.linuxPackage.size;
    const auto mismatch = juce::String ("Corvale One's download didn't match the catalog. Try again");

    struct Case
    {
        const char* what;
        juce::String catalogSha256, shopSha256;
        juce::int64 shopSize;
        juce::String expected;
    };
    // Columns are the catalog's digest, the shop's digest, the shop's size and the expected error.
    // A digest has to match wherever one is given, so a wrong one in the catalog fails even beside
    // the right one from the shop. Letter case doesn't matter, and a shop size of 0 sets no limit.
    // A size one byte too small is a mismatch although the digest is right.
    const Case cases[] {
        { "the shop's digest and size", {}, right, size, "" },
        { "the shop's digest in capitals", {}, right.toUpperCase(), 0, "" },
        { "another digest", {}, wrong, size, mismatch },
        { "a smaller size", {}, right, size - 1, mismatch },
        { "the catalog and the shop disagree", wrong, right, 0, mismatch },
        { "the catalog and the shop agree", right, right, size, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto edition = plugin;
        // The catalog's size is 0 in each case, so a size check can come only from the shop's
        // answer.
        edition.linuxPackage = { "shop:/packages/{edition}.zip", c.catalogSha256, 0 };
        PackageDownloadOptions options;
        // Resolved from the plugin's real address, so each case fetches the same correct package
        // and differs just in what is claimed about it.
        options.replacingUrl = Catalog::resolveReference (catalog->source, plugin.linuxPackage.url);
        options.shopSha256 = c.shopSha256;
        options.shopSize = c.shopSize;
        EXPECT_EQ (downloadPackage (Folders::hubTempFolder(), catalog->source, edition, options).error, c.expected);
    }
}

TEST_F (PackageDownload, FailuresNameTheProductAndPlaceNothing)
{
    // The first entry is a proper bundle, so this archive would unpack if the second entry didn't
    // climb out of the target folder.
    const auto evilZip = zipWith ("evil.zip", { "Corvale One.vst3/Contents/Resources/moduleinfo.json", "../evil.txt" });
    const auto otherZip = zipWith ("other.zip", { "Corvale Two.vst3/Contents/Resources/moduleinfo.json" });
    const auto onlyPackages = jsonObject ({ { "path", "/hub/packages/*" } });

    struct Case
    {
        const char* what;
        // Called just before the download with the case's own copy of the product. It may change
        // that copy, replace it with another product, set a fault on the server or put something
        // in the way on disk.
        std::function<void (Catalog::Product&)> arrange;
        juce::String expected;
    };

    // The lambdas refer to the archives and onlyPackages above, which have to outlive the loop.
    // The last case's text is built here too, which works because SetUp has already switched the
    // folders to test mode.
    const std::vector<Case> cases {
        { "digest differs", [] (auto& p) { p.linuxPackage.sha256 = juce::String::repeatedString ("0", 64); },
          "Corvale One's download didn't match the catalog. Try again" },
        { "entry climbs out", [&] (auto& p) { p.linuxPackage = { evilZip.getFullPathName(), "", 0 }; },
          "Couldn't unpack Corvale One: Entry ../evil.txt is outside the target directory" },
        { "bundle missing", [&] (auto& p) { p.linuxPackage = { otherZip.getFullPathName(), "", 0 }; },
          "Corvale One's package has no Corvale One.vst3" },
        { "program missing", [] (auto& p) { p = studioFromFile(); p.linuxExe = "no-such-program"; },
          "Elvarin Studio's package has no no-such-program" },
        { "body cut short", [&] (auto&) { ASSERT_TRUE (server->control ("drop", onlyPackages)); },
          "Couldn't fetch Corvale One" },
        { "larger than the catalog says", [] (auto& p) { p.linuxPackage.size -= 1; },
          "Corvale One's download didn't match the catalog. Try again" },
        { "forbidden", [&] (auto&) { ASSERT_TRUE (server->control ("status", jsonObject ({ { "path", "/hub/packages/*" }, { "status", 403 } }))); },
          "Sign in with the account that owns Corvale One to install it" },
        { "unauthorised", [&] (auto&) { ASSERT_TRUE (server->control ("status", jsonObject ({ { "path", "/hub/packages/*" }, { "status", 401 } }))); },
          "Sign in with the account that owns Corvale One to install it" },
        { "not found", [&] (auto&) { ASSERT_TRUE (server->control ("status", jsonObject ({ { "path", "/hub/packages/*" }, { "status", 404 } }))); },
          "Couldn't fetch Corvale One" },
        { "too many redirects", [&] (auto& p) { ASSERT_TRUE (server->control ("redirect", jsonObject ({ { "path", "/hub/" + p.linuxPackage.url }, { "hops", 6 } }))); },
          "Couldn't fetch Corvale One" },
        { "no local file", [&] (auto& p) { p.linuxPackage.url = (fixtures / "missing.zip").getFullPathName(); },
          "Couldn't fetch Corvale One" },
        { "no package for this computer", [] (auto& p) { p.linuxPackage = {}; },
          "Corvale One isn't available for this computer yet" },
        { "work folder can't be made", [] (auto&) { Folders::hubTempFolder().replaceWithText ("in the way"); },
          "Couldn't write to " + Folders::hubTempFolder().getChildFile ("corvale-one").getFullPathName() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Faults set by one case would otherwise reach the next. The temp folder is cleared for
        // the same reason, so that a part kept by a cut transfer can't be continued in a later
        // case.
        ASSERT_TRUE (server->control ("reset", jsonObject ({})));
        Folders::hubTempFolder().deleteRecursively();
        Folders::hubTempFolder().deleteFile();

        auto plugin = product ("corvale-one");
        c.arrange (plugin);
        PackageDownloadOptions withoutPauses;
        // Failed transfers are still tried again, but without waiting in between, which keeps the
        // fetch failures quick.
        withoutPauses.retries.firstPauseMs = 0;
        const auto result = downloadPackage (Folders::hubTempFolder(), catalog->source, plugin, withoutPauses);

        EXPECT_EQ (result.error, c.expected);
        EXPECT_EQ (result.from, "");
        EXPECT_TRUE (placedOutsideTemp().isEmpty()) << placedOutsideTemp().joinIntoString ("\n");
        // "../evil.txt" taken from the unpacked folder would land in the product's work folder.
        // That lies inside the temp folder, which placedOutsideTemp leaves out, so the whole hub
        // folder is searched for it.
        EXPECT_TRUE (hubFolder().findChildFiles (juce::File::findFiles, true, "evil.txt").isEmpty());
    }
}

TEST (PackageProgress, MeasuresAgainstTheCatalogThenTheAnnouncedLength)
{
    struct Case
    {
        juce::int64 received, catalogSize, announced;
        float expected;
    };
    // Received bytes are divided by the first total that is known, and the result stops at 1. So
    // 50 of 100 gives 0.5 whatever the server announced, 50 of an announced 200 gives 0.25, and
    // 300 of 100 gives 1 instead of 3. An announced length of -1 means that none is known, and the
    // total of 1 then avoids a division by zero.
    for (auto c : { Case { 50, 100, 400, 0.5f },  // the catalog's size wins
                    Case { 50, 0, 200, 0.25f },   // then the server's length
                    Case { 300, 100, -1, 1.0f },  // a catalog size too small stays at 1
                    Case { 0, 0, -1, 0.0f },      // no length at all: a total of 1 byte
                    Case { 65536, 0, -1, 1.0f },
                    Case { 1, 0, 1, 1.0f } })
        EXPECT_FLOAT_EQ (packageProgress (c.received, c.catalogSize, c.announced), c.expected)
            << c.received << " of " << c.catalogSize << " / " << c.announced;
}
