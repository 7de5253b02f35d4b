/*
 * Loads catalogs through Catalog::load as the program would, from a maker server running in its
 * own process, and checks which message each failure ends in. A test first tells the server over
 * its control channel which fault to show, then loads. The messages follow the stages of a load:
 * the catalog can't be fetched, its signature is missing or wrong, or signed bytes don't parse.
 * The last test needs no server and loads the build's developer catalog from disk.
 */
#include "catalog/CatalogLoader.h"
#include "support/MakerServerProcess.h"
#include "support/JsonObject.h"

#include <CatalogKeyValue.h>

#include <gtest/gtest.h>

namespace
{
// The tests compare these texts in full, so new wording in the loader has to be repeated here.
const juce::String unreachable = "Couldn't reach the VORN AUDIO catalog. Check the internet connection";
const juce::String notSigned = "The catalog didn't come from VORN AUDIO (its signature doesn't match), so nothing was loaded";
const juce::String unreadable = "The catalog couldn't be read";

/** The demo catalog served by a real maker server, whose faults each test switches on. */
class CatalogWebLoad : public ::testing::Test
{
protected:
    // A skip or a failed ASSERT in SetUp keeps gtest from running the test body, so the bodies can
    // use the server without checking the pointer.
    void SetUp() override
    {
        if (! CatalogKeyValue::isDevelopmentKey)
            GTEST_SKIP() << "the maker server signs with the development key (VORN_HUB_DEV_KEY=ON)";
        server = std::make_unique<MakerServerProcess>();
        ASSERT_TRUE (server->isRunning());
    }

    // Adds the path to the fault's own settings and sends both in one control request. A failed
    // ASSERT leaves only this helper: the test is marked as failed but goes on.
    void fault (const juce::String& kind, const juce::String& path, std::initializer_list<std::pair<const char*, juce::var>> more = {})
    {
        auto body = jsonObject (more);
        body.getDynamicObject()->setProperty ("path", path);
        ASSERT_TRUE (server->control (kind, body)) << kind << " " << path;
    }

    // Held by pointer so that it starts only after the key check in SetUp, and so that a test can
    // stop it early.
    std::unique_ptr<MakerServerProcess> server;
};
}

TEST_F (CatalogWebLoad, TheSignedCatalogLoadsVerified)
{
    const auto contents = Catalog::load (server->catalogUrl());
    EXPECT_TRUE (contents.error.isEmpty()) << contents.error;
    EXPECT_TRUE (contents.verified);
    EXPECT_FALSE (contents.developer);
    // A lower bound, so products can be added to the demo catalog without touching this test.
    EXPECT_GE (contents.products.size(), 20u);
    EXPECT_EQ (contents.source, server->catalogUrl());
}

TEST_F (CatalogWebLoad, EverySignatureFormTheServerMayUseVerifies)
{
    // The signature is written in another way in each round, but the loader must accept them all
    // for the same catalog.
    for (auto mode : { "urlsafe", "newline", "standard" })
    {
        ASSERT_TRUE (server->control ("signature", jsonObject ({ { "mode", mode } })));
        const auto contents = Catalog::load (server->catalogUrl());
        EXPECT_TRUE (contents.error.isEmpty()) << mode << ": " << contents.error;
        EXPECT_TRUE (contents.verified) << mode;
    }
}

TEST_F (CatalogWebLoad, FailuresEndAsTheirMessages)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        juce::String error;
    };
    const auto catalogPath = "/hub/catalog.json";
    const auto signaturePath = "/hub/catalog.json.sig";

    // Two groups matter here: a fault on the catalog's path gives unreachable, while the same 404
    // on the signature's path gives notSigned. Six redirects are too many; the next test shows
    // that three are followed.
    const std::vector<Case> cases {
        { "catalog answers 500", [&] { fault ("status", catalogPath, { { "status", 500 } }); }, unreachable },
        { "catalog answers 404", [&] { fault ("status", catalogPath, { { "status", 404 } }); }, unreachable },
        { "catalog is cut short", [&] { fault ("drop", catalogPath); }, unreachable },
        { "catalog redirects too often", [&] { fault ("redirect", catalogPath, { { "hops", 6 } }); }, unreachable },
        { "signature answers 404", [&] { fault ("status", signaturePath, { { "status", 404 } }); }, notSigned },
        { "signature is forged", [&] { ASSERT_TRUE (server->control ("signature", jsonObject ({ { "mode", "forged" } }))); }, notSigned },
        { "signed, but not JSON", [&] { ASSERT_TRUE (server->control ("catalog", jsonObject ({ { "text", "<html>maintenance</html>" } }))); }, unreadable },
    };

    for (auto& c : cases)
    {
        // Clears what the previous row arranged. Otherwise an earlier fault on the catalog could
        // decide the result of a later row about the signature.
        ASSERT_TRUE (server->control ("reset"));
        c.arrange();
        const auto contents = Catalog::load (server->catalogUrl());
        EXPECT_EQ (contents.error, c.error) << c.what;
        EXPECT_TRUE (contents.products.empty()) << c.what;
        // Only the last row is verified: its text isn't JSON but its signature matches, so the
        // signature is judged apart from the content.
        EXPECT_EQ (contents.verified, c.error == unreadable) << c.what;
    }
}

TEST_F (CatalogWebLoad, FollowsAFewRedirects)
{
    fault ("redirect", "/hub/catalog.json", { { "hops", 3 } });
    const auto contents = Catalog::load (server->catalogUrl());
    EXPECT_TRUE (contents.error.isEmpty()) << contents.error;
    EXPECT_TRUE (contents.verified);
}

TEST_F (CatalogWebLoad, AServerThatIsGoneIsUnreachable)
{
    // The address has to be taken first, since reset() leaves no server to ask.
    const auto address = server->catalogUrl();
    server.reset();
    const auto contents = Catalog::load (address);
    EXPECT_EQ (contents.error, unreachable);
    EXPECT_FALSE (contents.verified);
}

TEST (CatalogDeveloperCopy, TheBuildsDeveloperCatalogLoadsWithEveryReferenceBesideIt)
{
    const auto file = MakerServerProcess::developerCatalog();
    ASSERT_TRUE (file.existsAsFile());
    const auto contents = Catalog::load (file.getFullPathName());
    ASSERT_TRUE (contents.error.isEmpty()) << contents.error;
    EXPECT_TRUE (contents.developer);
    // No signature vouches for the copy on disk, which makes it a developer catalog and not an
    // error.
    EXPECT_FALSE (contents.verified);
    for (auto& product : contents.products)
    {
        // References are looked up beside the catalog file. An empty one fails as well, because it
        // leads to the folder itself, which isn't a file.
        EXPECT_TRUE (file.getSiblingFile (product.localPackage().url).existsAsFile()) << product.id;
        EXPECT_TRUE (file.getSiblingFile (product.card).existsAsFile()) << product.id;
    }
}
