#include "support/MakerServerProcess.h"
#include "tools/PackageChecks.h"
#include "support/TempFolder.h"
#include "tools/SignatureCheck.h"
#include "tools/TestHttp.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* result = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        result->setProperty (name, value);
    return juce::var (result);
}

juce::var findProduct (const std::string& catalogBytes, const juce::String& id)
{
    const auto catalog = juce::JSON::parse (juce::String::fromUTF8 (catalogBytes.data(), (int) catalogBytes.size()));
    if (const auto* products = catalog.getProperty ("products", {}).getArray())
        for (const auto& product : *products)
            if (product.getProperty ("id", {}).toString() == id)
                return product;
    return {};
}

juce::var linuxPackage (const juce::var& product)
{
    return product.getProperty ("packages", {}).getProperty ("linux", {});
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

const juce::String picturePath = "/hub/pictures/marlow-1.png";
const juce::String packagePath = "/hub/packages/marlow-2.0.5.zip";
}

class MakerServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! MakerServerProcess::devKeyFile().existsAsFile())
            GTEST_SKIP() << "needs the development key: configure with -DVORN_HUB_DEV_KEY=ON";
        ASSERT_TRUE (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").existsAsFile())
            << "build the demo_content target first";
    }

    SignatureCheck signatures;
};

TEST_F (MakerServerTest, ServesTheSiteAndASignatureThatVerifies)
{
    MakerServerProcess server;
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (signatures.isReady());

    const auto catalog = httpGet (server.catalogUrl());
    const auto signature = httpGet (server.catalogUrl() + ".sig");
    ASSERT_EQ (catalog.status, 200);
    ASSERT_EQ (signature.status, 200);
    EXPECT_TRUE (toMemory (catalog.body) == fileBytes (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json")));
    EXPECT_TRUE (signatures.verifies (toMemory (catalog.body), signature.body));

    const auto hub = MakerServerProcess::demoSiteFolder().getChildFile ("hub");
    for (const auto& path : { picturePath, packagePath })
    {
        const auto file = httpGet (server.baseUrl() + path);
        EXPECT_EQ (file.status, 200) << path;
        EXPECT_TRUE (toMemory (file.body) == fileBytes (hub.getParentDirectory().getChildFile (path.substring (1)))) << path;
    }
}

TEST_F (MakerServerTest, RefusesPathsThatLeaveTheSite)
{
    // A small site inside a folder that holds a secret, with a link inside the site pointing at it.
    const TempFolder scratch;
    const auto site = scratch.get().getChildFile ("site");
    ASSERT_TRUE (site.getChildFile ("hub").createDirectory());
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").copyFileTo (site.getChildFile ("hub/catalog.json")));
    ASSERT_TRUE (scratch.get().getChildFile ("secret.txt").replaceWithText ("secret"));
    ASSERT_TRUE (scratch.get().getChildFile ("secret.txt").createSymbolicLink (site.getChildFile ("hub/link.txt"), true));

    MakerServerProcess server (site);
    ASSERT_TRUE (server.isRunning());
    EXPECT_EQ (httpGet (server.catalogUrl()).status, 200);

    for (const auto* path : { "/../secret.txt", "/hub/../../secret.txt", "/hub/%2e%2e/%2E%2E/secret.txt",
                              "/hub/..%2f..%2fsecret.txt", "/hub/link.txt", "/hub/", "/hub", "/hub/missing.json" })
        EXPECT_EQ (httpGet (server.baseUrl() + path).status, 404) << path;
}

TEST_F (MakerServerTest, SignatureModesChangeOnlyTheSpelling)
{
    struct Case
    {
        const char* mode;
        bool shouldVerify;
        const char* mustNotContain;
        bool endsWithNewline;
    };
    const Case cases[] = { { "urlsafe", true, "+/=", false },
                           { "newline", true, "", true },
                           { "forged", false, "", false },
                           { "standard", true, "-_", false } };

    MakerServerProcess server;
    ASSERT_TRUE (server.isRunning());
    const auto catalog = httpGet (server.catalogUrl());

    for (const auto& testCase : cases)
    {
        ASSERT_TRUE (server.control ("signature", object ({ { "mode", testCase.mode } }))) << testCase.mode;
        const auto signature = juce::String (httpGet (server.catalogUrl() + ".sig").body);
        EXPECT_EQ (signatures.verifies (toMemory (catalog.body), signature), testCase.shouldVerify) << testCase.mode;
        EXPECT_FALSE (signature.containsAnyOf (testCase.mustNotContain)) << testCase.mode << ": " << signature;
        EXPECT_EQ (signature.endsWith ("\n"), testCase.endsWithNewline) << testCase.mode;
    }

    // A stand-in catalog is signed too, so "signed but not JSON" reaches the parser; a whole
    // edited catalog is far bigger than a form body may be.
    for (const auto& standIn : { std::string ("this is not a catalog"), catalog.body + "\n" })
    {
        ASSERT_TRUE (server.control ("catalog", object ({ { "text", juce::String (standIn) } }))) << standIn.size();
        const auto replaced = httpGet (server.catalogUrl());
        EXPECT_EQ (replaced.body, standIn);
        EXPECT_TRUE (signatures.verifies (toMemory (replaced.body), httpGet (server.catalogUrl() + ".sig").body));
    }

    ASSERT_TRUE (server.control ("reset"));
    EXPECT_EQ (httpGet (server.catalogUrl()).body, catalog.body);
}

TEST_F (MakerServerTest, FaultSwitchesAnswerStatusDropAndRedirect)
{
    MakerServerProcess server;
    ASSERT_TRUE (server.isRunning());

    ASSERT_TRUE (server.control ("status", object ({ { "path", "/hub/catalog.json.sig" }, { "status", 404 } })));
    EXPECT_EQ (httpGet (server.catalogUrl() + ".sig").status, 404);
    EXPECT_EQ (httpGet (server.catalogUrl()).status, 200) << "only the switched path fails";

    // Cut short: the full length is announced, about half arrives, then the connection closes.
    // The catalog comes from memory and the package from disk, so both ways of sending are covered.
    for (const auto& path : { juce::String ("/hub/catalog.json"), packagePath })
    {
        const auto whole = httpGet (server.baseUrl() + path);
        ASSERT_TRUE (server.control ("drop", object ({ { "path", path } })));
        const auto cut = httpGet (server.baseUrl() + path);
        EXPECT_FALSE (cut.isComplete) << path;
        EXPECT_GT (cut.body.size(), whole.body.size() / 3) << path;
        EXPECT_LT (cut.body.size(), whole.body.size()) << path;
    }

    ASSERT_TRUE (server.control ("redirect", object ({ { "path", "/hub/catalog.json" }, { "hops", 5 } })));
    const auto fiveHops = httpGet (server.catalogUrl(), 5);
    EXPECT_TRUE (fiveHops.isComplete && fiveHops.status == 200 && fiveHops.redirects == 5) << fiveHops.error;
    ASSERT_TRUE (server.control ("redirect", object ({ { "path", "/hub/catalog.json" }, { "hops", 6 } })));
    EXPECT_FALSE (httpGet (server.catalogUrl(), 5).isComplete) << "one hop more than a client with a limit of 5 follows";

    EXPECT_FALSE (server.control ("status", object ({ { "path", "/hub/catalog.json" }, { "status", 1000 } })));
    EXPECT_FALSE (server.control ("no-such-switch"));

    ASSERT_TRUE (server.control ("reset"));
    for (const auto& url : { server.catalogUrl(), server.catalogUrl() + ".sig", server.baseUrl() + packagePath })
        EXPECT_TRUE (httpGet (url).isComplete) << url;
}

TEST_F (MakerServerTest, StalledRequestHoldsOnlyItselfAndEndsWhenCleared)
{
    MakerServerProcess server;
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (server.control ("stall", object ({ { "path", "/hub/catalog.json" } })));

    auto stalled = std::async (std::launch::async, [url = server.catalogUrl()] { return httpGet (url, 0, 30000); });
    EXPECT_EQ (stalled.wait_for (std::chrono::milliseconds (800)), std::future_status::timeout);

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_EQ (httpGet (server.baseUrl() + picturePath).status, 200);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u) << "other requests are served meanwhile";

    ASSERT_TRUE (server.control ("clear", object ({ { "path", "/hub/catalog.json" } })));
    ASSERT_EQ (stalled.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_EQ (stalled.get().status, 200);
}

TEST_F (MakerServerTest, StopsPromptlyWhileARequestIsStalled)
{
    auto server = std::make_unique<MakerServerProcess>();
    ASSERT_TRUE (server->isRunning());
    ASSERT_TRUE (server->control ("stall", object ({ { "path", "/hub/catalog.json" } })));
    auto stalled = std::async (std::launch::async, [url = server->catalogUrl()] { return httpGet (url, 0, 30000); });
    juce::Thread::sleep (300);

    const auto started = juce::Time::getMillisecondCounter();
    server.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
    EXPECT_EQ (stalled.wait_for (std::chrono::seconds (5)), std::future_status::ready);
}

TEST_F (MakerServerTest, PublishMovesTheVersionAndResigns)
{
    // Publishing writes packages into the site, so it gets a site of its own.
    const TempFolder site;
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().copyDirectoryTo (site.get()));
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    const auto originalProgram = [&] {
        juce::ZipFile lite (site.get().getChildFile ("shop-sim/packages/studio-lite.zip"));
        return PackageChecks::readEntry (lite, "Elvarin Studio/elvarin-studio");
    }();
    ASSERT_FALSE (originalProgram.isEmpty());

    // A free plugin stays a plain file; a sold one stays in the shop; the Studio gets a
    // package per edition under one "{edition}" reference without a digest.
    struct Case
    {
        const char* id;
        const char* url;
        juce::StringArray filesOnSite;
    };
    const Case cases[] = {
        { "corvale-one", "packages/corvale-one-2.5.0.zip", { "hub/packages/corvale-one-2.5.0.zip" } },
        { "sable-keys", "shop:/packages/sable-keys-2.5.0.zip", { "shop-sim/packages/sable-keys-2.5.0.zip" } },
        { "studio", "shop:/packages/{edition}-2.5.0.zip", { "shop-sim/packages/studio-lite-2.5.0.zip", "shop-sim/packages/studio-pro-2.5.0.zip", "shop-sim/packages/studio-pro-ai-2.5.0.zip" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ASSERT_TRUE (server.control ("publish", object ({ { "id", c.id }, { "version", "2.5.0" } })));

        const auto catalog = httpGet (server.catalogUrl());
        EXPECT_TRUE (signatures.verifies (toMemory (catalog.body), httpGet (server.catalogUrl() + ".sig").body));

        const auto product = findProduct (catalog.body, c.id);
        const auto package = linuxPackage (product);
        EXPECT_EQ (product.getProperty ("version", {}).toString(), "2.5.0");
        EXPECT_EQ (package.getProperty ("url", {}).toString(), c.url);
        EXPECT_EQ (product.getProperty ("packages", {}).getProperty ("windows", {}).getProperty ("url", {}), package.getProperty ("url", {}));

        for (const auto& name : c.filesOnSite)
        {
            juce::MemoryBlock zipBytes;
            ASSERT_TRUE (site.get().getChildFile (name).loadFileAsData (zipBytes)) << name;
            juce::ZipFile contents (new juce::MemoryInputStream (zipBytes, false), true);
            if (juce::String (c.id) == "studio")
            {
                // The new packages carry the same program as the ones they replace.
                EXPECT_TRUE (PackageChecks::isExecutable (contents, "Elvarin Studio/elvarin-studio"));
                EXPECT_TRUE (PackageChecks::readEntry (contents, "Elvarin Studio/elvarin-studio") == originalProgram);
                EXPECT_EQ (package.getProperty ("sha256", {}).toString(), "");
                continue;
            }

            EXPECT_EQ (PackageChecks::sha256 (zipBytes), package.getProperty ("sha256", {}).toString());
            EXPECT_EQ ((juce::int64) package.getProperty ("size", 0), (juce::int64) zipBytes.getSize());
            EXPECT_EQ (PackageChecks::bundleVersion (contents, product.getProperty ("bundle", {}).toString()), "2.5.0");
        }
    }

    // A version the demo content built as a real plugin is published as that package.
    ASSERT_TRUE (server.control ("publish", object ({ { "id", "vey-delay" }, { "version", "1.0.1" } })));
    juce::MemoryBlock release;
    ASSERT_TRUE (site.get().getChildFile ("releases/vey-delay-1.0.1.zip").loadFileAsData (release));
    const auto published = linuxPackage (findProduct (httpGet (server.catalogUrl()).body, "vey-delay"));
    EXPECT_EQ (published.getProperty ("sha256", {}).toString(), PackageChecks::sha256 (release));
    EXPECT_EQ (toMemory (httpGet (server.baseUrl() + "/hub/packages/vey-delay-1.0.1.zip").body), release);

    // A free plugin's new package is there for anyone; a sold one's is not.
    EXPECT_EQ (httpGet (server.baseUrl() + "/hub/packages/corvale-one-2.5.0.zip").status, 200);
    EXPECT_EQ (httpGet (server.baseUrl() + "/shop-sim/packages/sable-keys-2.5.0.zip").status, 401);

    // Refused: an unknown product, and a version that would climb out of the packages folder.
    EXPECT_FALSE (server.control ("publish", object ({ { "id", "no-such-product" }, { "version", "1.0.0" } })));
    EXPECT_FALSE (server.control ("publish", object ({ { "id", "corvale-one" }, { "version", "../../escape" } })));
    EXPECT_FALSE (site.get().getChildFile ("escape.zip").exists());
}

TEST_F (MakerServerTest, AHubReleaseNamesANewerHubWithItsProgramInTheSignedCatalog)
{
    const TempFolder site;
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().copyDirectoryTo (site.get()));
    const auto program = site.write ("build/VORN AUDIO Hub", "#!/bin/sh\necho a stand-in Hub\n");
    MakerServerProcess server (site.get(), { "--hub-program", program.getFullPathName() });
    ASSERT_TRUE (server.isRunning());

    ASSERT_TRUE (server.control ("hub-release", object ({ { "version", "0.6.10" } })));
    const auto catalog = httpGet (server.catalogUrl());
    EXPECT_TRUE (signatures.verifies (toMemory (catalog.body), httpGet (server.catalogUrl() + ".sig").body));

    const auto hub = juce::JSON::parse (catalog.body).getProperty ("hub", {});
    EXPECT_EQ (hub.getProperty ("version", {}).toString(), "0.6.10");
    const auto package = hub.getProperty ("packages", {}).getProperty ("linux", {});
    EXPECT_EQ (package.getProperty ("url", {}).toString(), "packages/vorn-audio-hub-0.6.10.zip");

    const auto zip = httpGet (server.baseUrl() + "/hub/packages/vorn-audio-hub-0.6.10.zip");
    ASSERT_EQ (zip.status, 200);
    const auto zipBytes = toMemory (zip.body);
    EXPECT_EQ (PackageChecks::sha256 (zipBytes), package.getProperty ("sha256", {}).toString());
    juce::ZipFile contents (new juce::MemoryInputStream (zipBytes, false), true);
    EXPECT_TRUE (PackageChecks::isExecutable (contents, "VORN AUDIO Hub/VORN AUDIO Hub")) << "the folder with the program right inside";
    EXPECT_TRUE (PackageChecks::readEntry (contents, "VORN AUDIO Hub/VORN AUDIO Hub").toString().contains ("a stand-in Hub"));

    EXPECT_FALSE (server.control ("hub-release", object ({ { "version", "../escape" } })));
    MakerServerProcess withoutProgram (site.get());
    EXPECT_FALSE (withoutProgram.control ("hub-release", object ({ { "version", "0.7.0" } }))) << "nothing to pack";
}
