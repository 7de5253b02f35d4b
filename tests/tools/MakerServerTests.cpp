/*
 * Runs maker server processes and checks over HTTP what they serve: a dated, signed catalog,
 * pictures and packages, byte ranges, newly published versions and faults switched on for the
 * test. The fixtures first make sure that the development key and the demo site exist, then a test
 * starts a MakerServerProcess on the demo site or on a temporary folder and asserts that it runs.
 * Control requests change the state held by that process, so a switch has to be set before the
 * request it should affect. Replies are then compared with files on disk, with digests or with
 * bytes the test made itself. ByteRanges::decide is also tested directly, without a server.
 */
#include "support/MakerServerProcess.h"
#include "tools/PackageChecks.h"
#include "support/TempFolder.h"
#include "tools/SignatureCheck.h"
#include "tools/TestHttp.h"

#include "maker-server/ByteRanges.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

namespace
{
// Builds the JSON body of a control request from a braced list. Nested objects work too, since a
// property value is itself a var.
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    // The var returned below takes a counted reference to this object, so nothing here has to
    // delete it.
    auto* result = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        result->setProperty (name, value);
    return juce::var (result);
}

// Parses the catalog afresh and walks its products. Bytes that aren't JSON, a missing "products"
// array and an unknown id all end in a void var, whose properties then read as empty strings, so
// the comparison in the calling test fails rather than crashes.
juce::var findProduct (const std::string& catalogBytes, const juce::String& id)
{
    // Kept in a local on purpose: the array pointer taken below points into data that this var
    // keeps alive during the loop.
    const auto catalog = juce::JSON::parse (juce::String::fromUTF8 (catalogBytes.data(), (int) catalogBytes.size()));
    if (const auto* products = catalog.getProperty ("products", {}).getArray())
        for (const auto& product : *products)
            if (product.getProperty ("id", {}).toString() == id)
                return product;
    return {};
}

// A missing level yields a void var instead of an error, so callers see an empty url or digest.
juce::var linuxPackage (const juce::var& product)
{
    return product.getProperty ("packages", {}).getProperty ("linux", {});
}

/** A served catalog without the "issued" and "expires" keys the server puts first. */
std::string undated (const std::string& catalog)
{
    // For {"issued": "A", "expires": "B", "x": 1} this finds the opening brace, and the next
    // search finds the quote that closes B. Keeping the brace and skipping that quote, the comma
    // and the space leaves {"x": 1}.
    const auto brace = catalog.find ('{');
    const auto rest = catalog.find ("\", ", catalog.find ("\"expires\""));
    // Text without both keys at the very front comes back unchanged, so a catalog laid out
    // differently shows up as a mismatch in the comparison.
    if (brace == std::string::npos || catalog.find ("{\"issued\": ") != brace || rest == std::string::npos)
        return catalog;
    return catalog.substr (0, brace + 1) + catalog.substr (rest + 3);
}

// The result of the load is not reported: an unreadable file gives an empty block, which then
// differs from any body that has bytes.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Request paths with a leading slash. Tests drop that slash with substring (1) to get the matching
// file below the site folder.
const juce::String picturePath = "/hub/pictures/marlow-1.png";
const juce::String packagePath = "/hub/packages/marlow-2.0.5.zip";

/** What one GET brought back, with the reply's headers, and the body as far as it arrived. */
struct Fetched
{
    // Stays 0 when no reply header arrived at all.
    int status = 0;
    httplib::Headers headers;
    std::string body;
    bool isComplete = false;

    std::string header (const char* name) const
    {
        // The names compare without regard to case, and a header sent more than once gives its
        // first value. An absent header reads as an empty string, which the tables below use to
        // expect no Content-Range.
        const auto found = headers.find (name);
        return found != headers.end() ? found->second : std::string();
    }
};

// Streams the reply through two callbacks instead of taking the finished result, because a body
// that ends too early would otherwise be lost with the error. Each call makes its own client, so
// several threads may fetch at once.
Fetched fetch (const MakerServerProcess& server, const juce::String& path, const httplib::Headers& headers = {})
{
    httplib::Client client (server.baseUrl().toStdString());
    client.set_read_timeout (20, 0);
    Fetched fetched;
    const auto result = client.Get (
        path.toStdString(), headers,
        [&] (const httplib::Response& response) {
            // Status and headers are stored before the first body byte, so they are known even for
            // a reply that is cut off later.
            fetched.status = response.status;
            fetched.headers = response.headers;
            return true;
        },
        [&] (const char* data, size_t length) {
            fetched.body.append (data, length);
            return true;
        });
    // Says that the transfer ended as announced, not that the request succeeded: a 416 with an
    // empty body is complete too.
    fetched.isComplete = result.error() == httplib::Error::Success;
    return fetched;
}

/** The reply of the "served" control request: {"bytes", "requests"}. */
juce::var servedFor (const MakerServerProcess& server, const juce::String& path)
{
    // A refused or failed request gives a void var. Callers read its properties with a default of
    // -1, which keeps "no answer" apart from a true count of 0.
    httplib::Client client (server.baseUrl().toStdString());
    const auto result = client.Post ("/control/served", juce::JSON::toString (object ({ { "path", path } })).toStdString(),
                                     "application/json");
    return result && result->status == 200 ? juce::JSON::parse (juce::String (result->body)) : juce::var();
}

// The same seed gives the same bytes, so a failure can be repeated, while seeds 1 and 2 give two
// packages of equal size with different content.
std::string randomBytes (juce::int64 seed, size_t size)
{
    juce::Random random (seed);
    std::string bytes (size, '\0');
    for (auto& byte : bytes)
        byte = (char) random.nextInt (256);
    return bytes;
}

// Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x00000010 gives 32.
juce::uint32 millisecondsSince (juce::uint32 started) { return juce::Time::getMillisecondCounter() - started; }
}

TEST (ByteRangesTest, AnswersWholePartOrNothingAsTheHeadersSay)
{
    const std::string etag = "\"1a2b-3c4d\"";
    const std::string lastModified = "Mon, 14 Dec 2026 11:49:01 GMT";
    // One row is the two request headers and the content size, followed by the whole expected
    // answer. An empty string stands for a header that is not sent, or for an answer without a
    // Content-Range.
    struct Case
    {
        const char* range;
        const char* ifRange;
        std::uint64_t size;
        int status;
        std::uint64_t offset;
        std::uint64_t length;
        const char* contentRange;
    };
    // Some rows keep pointers into etag and lastModified, so both strings must outlive the table.
    // Positions are inclusive: "bytes=990-5000" of 1000 bytes is clamped to 990-999, which is 10
    // bytes, and the suffix "bytes=-10" starts at 1000 - 10 = 990, the same part. One start has
    // more digits than 64 bits can hold and still has to count as past the end, not as unreadable.
    const Case cases[] = {
        { "", "", 1000, 200, 0, 1000, "" },
        { "bytes=0-", "", 1000, 206, 0, 1000, "bytes 0-999/1000" },
        { "bytes=100-", "", 1000, 206, 100, 900, "bytes 100-999/1000" },
        { "bytes=100-199", "", 1000, 206, 100, 100, "bytes 100-199/1000" },
        { "bytes=999-999", "", 1000, 206, 999, 1, "bytes 999-999/1000" },
        { "bytes=990-5000", "", 1000, 206, 990, 10, "bytes 990-999/1000" },
        { "bytes=-10", "", 1000, 206, 990, 10, "bytes 990-999/1000" },
        { "bytes=-5000", "", 1000, 206, 0, 1000, "bytes 0-999/1000" },
        // Nothing to send: starts at or past the end, an empty suffix, empty content.
        { "bytes=1000-", "", 1000, 416, 0, 0, "bytes */1000" },
        { "bytes=2000-2999", "", 1000, 416, 0, 0, "bytes */1000" },
        { "bytes=99999999999999999999999-", "", 1000, 416, 0, 0, "bytes */1000" },
        { "bytes=-0", "", 1000, 416, 0, 0, "bytes */1000" },
        { "bytes=0-", "", 0, 416, 0, 0, "bytes */0" },
        { "bytes=-1", "", 0, 416, 0, 0, "bytes */0" },
        // Not one range in bytes: ignored.
        { "bytes=5-2", "", 1000, 200, 0, 1000, "" },
        { "bytes=abc", "", 1000, 200, 0, 1000, "" },
        { "bytes=-", "", 1000, 200, 0, 1000, "" },
        { "bytes=1-2x", "", 1000, 200, 0, 1000, "" },
        { "items=0-4", "", 1000, 200, 0, 1000, "" },
        { "bytes=0-1,5-6", "", 1000, 200, 0, 1000, "" },
        // If-Range: the current ETag or Last-Modified text keeps the range; anything else gets the whole.
        { "bytes=100-", etag.c_str(), 1000, 206, 100, 900, "bytes 100-999/1000" },
        { "bytes=100-", lastModified.c_str(), 1000, 206, 100, 900, "bytes 100-999/1000" },
        { "bytes=100-", "\"1a2b-0000\"", 1000, 200, 0, 1000, "" },
        { "bytes=100-", "W/\"1a2b-3c4d\"", 1000, 200, 0, 1000, "" },
        { "bytes=100-", "Tue, 15 Dec 2026 11:49:01 GMT", 1000, 200, 0, 1000, "" },
        { "bytes=2000-", "\"1a2b-0000\"", 1000, 200, 0, 1000, "" },
        { "bytes=2000-", etag.c_str(), 1000, 416, 0, 0, "bytes */1000" },
    };

    for (const auto& c : cases)
    {
        // Names the row in every failure below, as the expectations alone would not tell which
        // headers were tried.
        SCOPED_TRACE (std::string (c.range) + " / If-Range " + c.ifRange + " / size " + std::to_string (c.size));
        const auto answer = ByteRanges::decide (c.range, c.ifRange, c.size, etag, lastModified);
        EXPECT_EQ (answer.status, c.status);
        EXPECT_EQ (answer.offset, c.offset);
        EXPECT_EQ (answer.length, c.length);
        EXPECT_EQ (answer.contentRange, c.contentRange);
    }

    // Content without a Last-Modified (bytes in memory): an empty If-Range never matches it.
    EXPECT_EQ (ByteRanges::decide ("bytes=1-", "", 10, etag, "").status, 206);
    // A date sent against content that has none can't match, so the range is dropped and the whole
    // is sent.
    EXPECT_EQ (ByteRanges::decide ("bytes=1-", lastModified, 10, etag, "").status, 200);
}

// Holds what the server tests need before they start a process. It starts none itself, because
// tests choose their own site and arguments.
class MakerServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A missing key skips the test, since building with it is optional. A missing demo site,
        // checked next, is a failure.
        if (! MakerServerProcess::devKeyFile().existsAsFile())
            GTEST_SKIP() << "needs the development key: configure with -DVORN_HUB_DEV_KEY=ON";
        ASSERT_TRUE (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").existsAsFile())
            << "build the demo_content target first";
    }

    // Created anew for each test, like the fixture itself, and used to check the signatures
    // against the served catalog bytes.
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
    // The served catalog differs from the file by its dates alone, so these are removed before the
    // bytes are compared.
    EXPECT_TRUE (toMemory (undated (catalog.body)) == fileBytes (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json")))
        << "the file's bytes, dated";
    // The signature covers the bytes as served, dates included. Verifying the file on disk or the
    // undated text would be the wrong check.
    EXPECT_TRUE (signatures.verifies (toMemory (catalog.body), signature.body));

    const auto hub = MakerServerProcess::demoSiteFolder().getChildFile ("hub");
    for (const auto& path : { picturePath, packagePath })
    {
        const auto file = httpGet (server.baseUrl() + path);
        EXPECT_EQ (file.status, 200) << path;
        // The leading slash has to go: getChildFile takes a path that begins with one as absolute
        // and would leave the demo folder.
        EXPECT_TRUE (toMemory (file.body) == fileBytes (hub.getParentDirectory().getChildFile (path.substring (1)))) << path;
    }
}

TEST_F (MakerServerTest, RefusesPathsThatLeaveTheSite)
{
    // A small site inside a folder that holds a secret, with a link inside the site pointing at it.
    const TempFolder scratch;
    // The site is a subfolder so that "/hub/../../secret.txt" leads to a file that really exists
    // one level above it. A 404 then means refused, not merely absent.
    const auto site = scratch.get().getChildFile ("site");
    ASSERT_TRUE (site.getChildFile ("hub").createDirectory());
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").copyFileTo (site.getChildFile ("hub/catalog.json")));
    ASSERT_TRUE (scratch.get().getChildFile ("secret.txt").replaceWithText ("secret"));
    // Called on the target, with the link's location as the argument: hub/link.txt is created and
    // points out of the site.
    ASSERT_TRUE (scratch.get().getChildFile ("secret.txt").createSymbolicLink (site.getChildFile ("hub/link.txt"), true));

    MakerServerProcess server (site);
    ASSERT_TRUE (server.isRunning());
    // Shows that the server does serve this site. Without it, the 404s below would also pass on a
    // server that finds nothing.
    EXPECT_EQ (httpGet (server.catalogUrl()).status, 200);

    // Plain and percent-encoded climbs, the link and bare folders all have to get the same 404 as
    // a file that isn't there.
    for (const auto* path : { "/../secret.txt", "/hub/../../secret.txt", "/hub/%2e%2e/%2E%2E/secret.txt",
                              "/hub/..%2f..%2fsecret.txt", "/hub/link.txt", "/hub/", "/hub", "/hub/missing.json" })
        EXPECT_EQ (httpGet (server.baseUrl() + path).status, 404) << path;
}

TEST_F (MakerServerTest, SignatureModesChangeOnlyTheSpelling)
{
    // The signature's expected form in one mode. An empty mustNotContain matches no character, so
    // that check then passes for any signature.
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
    // Fetched once, before the modes change. Each signature in the loop is verified against these
    // same bytes, so a mode must leave the catalog itself alone.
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
    // Compared without dates, because after a reset the catalog may carry newer ones than the copy
    // fetched at the start.
    EXPECT_EQ (undated (httpGet (server.catalogUrl()).body), undated (catalog.body));
}

TEST_F (MakerServerTest, CatalogsAreDatedAndAnOldOneCanBeReplayed)
{
    const TempFolder site;
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().copyDirectoryTo (site.get()));
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    // A missing or unreadable date becomes the zero time of 1970, which fails the 60-second check
    // below instead of stopping the test.
    const auto timeOf = [] (const std::string& catalog, const char* key) {
        return juce::Time::fromISO8601 (juce::JSON::parse (juce::String (catalog)).getProperty (key, {}).toString());
    };
    const auto first = httpGet (server.catalogUrl());
    const auto firstSignature = httpGet (server.catalogUrl() + ".sig").body;
    const auto issued = timeOf (first.body, "issued");
    // Server and test read the same machine's clock, so a minute is ample slack for starting up
    // and fetching.
    EXPECT_LT (std::abs ((juce::Time::getCurrentTime() - issued).inSeconds()), 60.0) << first.body.substr (0, 80);
    // Exact equality is fine here: 2,592,000,000 ms divided by 86,400,000 ms a day is 30 with no
    // rounding.
    EXPECT_EQ ((timeOf (first.body, "expires") - issued).inDays(), 30.0);

    // A new version: dated later, and the one it replaces listed first among the earlier ones.
    ASSERT_TRUE (server.control ("publish", object ({ { "id", "penthal-hall" }, { "version", "2.5.0" } })));
    const auto second = httpGet (server.catalogUrl()).body;
    // Strictly later, not equal, although the publish follows the first fetch at once.
    EXPECT_GT (timeOf (second, "issued"), issued);
    const auto earlier = findProduct (second, "penthal-hall").getProperty ("earlier", {});
    // Asserted because the lines below index into the list. The replaced 2.4.1 comes first and two
    // older versions follow it.
    ASSERT_EQ (earlier.size(), 3);
    EXPECT_EQ (earlier[0].getProperty ("version", {}).toString(), "2.4.1");
    EXPECT_EQ (linuxPackage (earlier[0]).getProperty ("url", {}).toString(), "packages/penthal-hall-2.4.1.zip");
    EXPECT_EQ (earlier[1].getProperty ("version", {}).toString(), "2.4.0");

    // Replayed: the first catalog again, exactly as it was signed.
    ASSERT_TRUE (server.control ("replay", object ({ { "back", 1 } })));
    // Compared with the dates included, unlike elsewhere: a replay that dated the old catalog anew
    // would no longer be the old catalog.
    EXPECT_EQ (httpGet (server.catalogUrl()).body, first.body);
    EXPECT_EQ (httpGet (server.catalogUrl() + ".sig").body, firstSignature);
    // Far more steps back than this server has catalogs, so the request is refused.
    EXPECT_FALSE (server.control ("replay", object ({ { "back", 40 } })));

    // Fixed dates, or none at all, each signed.
    ASSERT_TRUE (server.control ("reset"));
    ASSERT_TRUE (server.control ("dates", object ({ { "expires", "2026-12-01T00:00:00Z" } })));
    const auto expired = httpGet (server.catalogUrl()).body;
    // A fixed date is compared as a time rather than as text, so its spelling in the catalog
    // doesn't matter.
    EXPECT_EQ (timeOf (expired, "expires"), juce::Time::fromISO8601 ("2026-12-01T00:00:00Z"));
    EXPECT_TRUE (signatures.verifies (toMemory (expired), httpGet (server.catalogUrl() + ".sig").body));
    ASSERT_TRUE (server.control ("dates", object ({ { "undated", true } })));
    const auto none = httpGet (server.catalogUrl()).body;
    // Searched as raw text, so the keys must be absent and not just empty.
    EXPECT_EQ (none.find ("\"issued\""), std::string::npos);
    EXPECT_EQ (none.find ("\"expires\""), std::string::npos);
    EXPECT_TRUE (signatures.verifies (toMemory (none), httpGet (server.catalogUrl() + ".sig").body));
    // Text that isn't a date is refused by the control request instead of ending up in a signed
    // catalog.
    EXPECT_FALSE (server.control ("dates", object ({ { "issued", "yesterday" } })));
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
        // Fetched before the switch is set, as the cut reply can only be judged against the full
        // size.
        const auto whole = httpGet (server.baseUrl() + path);
        ASSERT_TRUE (server.control ("drop", object ({ { "path", path } })));
        const auto cut = httpGet (server.baseUrl() + path);
        EXPECT_FALSE (cut.isComplete) << path;
        // Loose bounds around one half: of 30,000 bytes, more than 10,000 and fewer than 30,000
        // have to arrive.
        EXPECT_GT (cut.body.size(), whole.body.size() / 3) << path;
        EXPECT_LT (cut.body.size(), whole.body.size()) << path;
    }

    ASSERT_TRUE (server.control ("redirect", object ({ { "path", "/hub/catalog.json" }, { "hops", 5 } })));
    // The second argument is the number of redirects the client follows. A complete reply here
    // also shows that the drop set earlier for this path no longer applies.
    const auto fiveHops = httpGet (server.catalogUrl(), 5);
    EXPECT_TRUE (fiveHops.isComplete && fiveHops.status == 200 && fiveHops.redirects == 5) << fiveHops.error;
    // Set on the same path, this takes the place of the five hops.
    ASSERT_TRUE (server.control ("redirect", object ({ { "path", "/hub/catalog.json" }, { "hops", 6 } })));
    EXPECT_FALSE (httpGet (server.catalogUrl(), 5).isComplete) << "one hop more than a client with a limit of 5 follows";

    // 1000 is not a three-digit HTTP status, so the switch is refused, as is an unknown switch
    // name below.
    EXPECT_FALSE (server.control ("status", object ({ { "path", "/hub/catalog.json" }, { "status", 1000 } })));
    EXPECT_FALSE (server.control ("no-such-switch"));

    // By now several paths have had switches of different kinds, and one reset has to clear them
    // all.
    ASSERT_TRUE (server.control ("reset"));
    for (const auto& url : { server.catalogUrl(), server.catalogUrl() + ".sig", server.baseUrl() + packagePath })
        EXPECT_TRUE (httpGet (url).isComplete) << url;
}

TEST_F (MakerServerTest, StalledRequestHoldsOnlyItselfAndEndsWhenCleared)
{
    MakerServerProcess server;
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (server.control ("stall", object ({ { "path", "/hub/catalog.json" } })));

    // Needs a thread of its own, as the request blocks. The limit of 30000 is far above the waits
    // below, so the client doesn't give up first; it also bounds a failed test, because the
    // destructor of this future waits for the thread.
    auto stalled = std::async (std::launch::async, [url = server.catalogUrl()] { return httpGet (url, 0, 30000); });
    // Here a timeout is the success: after 800 ms the request is still held.
    EXPECT_EQ (stalled.wait_for (std::chrono::milliseconds (800)), std::future_status::timeout);

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_EQ (httpGet (server.baseUrl() + picturePath).status, 200);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u) << "other requests are served meanwhile";

    // Clearing the switch releases the request already waiting, which then gets its normal reply
    // and not an error.
    ASSERT_TRUE (server.control ("clear", object ({ { "path", "/hub/catalog.json" } })));
    // Asserted before get(), which would otherwise block for as long as the request does.
    ASSERT_EQ (stalled.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_EQ (stalled.get().status, 200);
}

TEST_F (MakerServerTest, StopsPromptlyWhileARequestIsStalled)
{
    // Held by pointer so that the test can destroy the server itself and measure how long that
    // takes.
    auto server = std::make_unique<MakerServerProcess>();
    ASSERT_TRUE (server->isRunning());
    ASSERT_TRUE (server->control ("stall", object ({ { "path", "/hub/catalog.json" } })));
    // The URL is copied into the lambda, because the server object is gone before this thread
    // ends.
    auto stalled = std::async (std::launch::async, [url = server->catalogUrl()] { return httpGet (url, 0, 30000); });
    // Gives the request time to arrive and be held. Without the pause, the server might stop
    // before there is a stalled request to test.
    juce::Thread::sleep (300);

    const auto started = juce::Time::getMillisecondCounter();
    server.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
    // The client has to be let go as well when the server stops. What it received is not checked.
    EXPECT_EQ (stalled.wait_for (std::chrono::seconds (5)), std::future_status::ready);
}

TEST_F (MakerServerTest, PublishMovesTheVersionAndResigns)
{
    // Publishing writes packages into the site, so it gets a site of its own.
    const TempFolder site;
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().copyDirectoryTo (site.get()));
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    // Read before the first publish and inside its own scope, so the zip is closed again when the
    // server starts to write packages.
    const auto originalProgram = [&] {
        juce::ZipFile lite (site.get().getChildFile ("shop-sim/packages/studio-lite.zip"));
        return PackageChecks::readEntry (lite, "Elvarin Studio/elvarin-studio");
    }();
    // An empty original would equal an empty entry in the new packages, and the comparison below
    // would prove nothing.
    ASSERT_FALSE (originalProgram.isEmpty());

    // A free plugin stays a plain file; a sold one stays in the shop; the Studio gets a
    // package per edition under one "{edition}" reference without a digest.
    struct Case
    {
        const char* id;
        const char* url;
        juce::StringArray filesOnSite;
    };
    // The two kinds of reference lead to different folders: "packages/x.zip" is the file
    // hub/packages/x.zip, and "shop:/packages/x.zip" is shop-sim/packages/x.zip. For the Studio,
    // "{edition}" stands for studio-lite, studio-pro and studio-pro-ai, hence three files for one
    // url.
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
        // The catalog changed with the publish, so a signature kept from before would fail here.
        EXPECT_TRUE (signatures.verifies (toMemory (catalog.body), httpGet (server.catalogUrl() + ".sig").body));

        const auto product = findProduct (catalog.body, c.id);
        const auto package = linuxPackage (product);
        EXPECT_EQ (product.getProperty ("version", {}).toString(), "2.5.0");
        EXPECT_EQ (package.getProperty ("url", {}).toString(), c.url);
        // Both platforms must move to the new package. A publish that updated one entry would
        // leave the other on the old version.
        EXPECT_EQ (product.getProperty ("packages", {}).getProperty ("windows", {}).getProperty ("url", {}), package.getProperty ("url", {}));

        for (const auto& name : c.filesOnSite)
        {
            juce::MemoryBlock zipBytes;
            ASSERT_TRUE (site.get().getChildFile (name).loadFileAsData (zipBytes)) << name;
            // The stream reads zipBytes without copying it, so the block is declared first and
            // outlives the zip. The zip owns the stream and deletes it.
            juce::ZipFile contents (new juce::MemoryInputStream (zipBytes, false), true);
            if (juce::String (c.id) == "studio")
            {
                // The new packages carry the same program as the ones they replace.
                EXPECT_TRUE (PackageChecks::isExecutable (contents, "Elvarin Studio/elvarin-studio"));
                EXPECT_TRUE (PackageChecks::readEntry (contents, "Elvarin Studio/elvarin-studio") == originalProgram);
                // One reference covers three different files, so no single digest could be right
                // for it. The absent property reads as an empty string.
                EXPECT_EQ (package.getProperty ("sha256", {}).toString(), "");
                continue;
            }

            // Digest and size are computed from the file on disk, so the catalog has to describe
            // exactly the package that was written.
            EXPECT_EQ (PackageChecks::sha256 (zipBytes), package.getProperty ("sha256", {}).toString());
            EXPECT_EQ ((juce::int64) package.getProperty ("size", 0), (juce::int64) zipBytes.getSize());
            // The version is read from the bundle inside the zip: a package under a new file name
            // with the old plugin in it would fail.
            EXPECT_EQ (PackageChecks::bundleVersion (contents, product.getProperty ("bundle", {}).toString()), "2.5.0");
        }
    }

    // A version the demo content built as a real plugin is published as that package.
    ASSERT_TRUE (server.control ("publish", object ({ { "id", "vey-delay" }, { "version", "1.0.1" } })));
    juce::MemoryBlock release;
    ASSERT_TRUE (site.get().getChildFile ("releases/vey-delay-1.0.1.zip").loadFileAsData (release));
    const auto published = linuxPackage (findProduct (httpGet (server.catalogUrl()).body, "vey-delay"));
    // The digest in the catalog is that of the prebuilt release, which shows that no new package
    // was made up for this version.
    EXPECT_EQ (published.getProperty ("sha256", {}).toString(), PackageChecks::sha256 (release));
    EXPECT_EQ (toMemory (httpGet (server.baseUrl() + "/hub/packages/vey-delay-1.0.1.zip").body), release);

    // A free plugin's new package is there for anyone; a sold one's is not.
    EXPECT_EQ (httpGet (server.baseUrl() + "/hub/packages/corvale-one-2.5.0.zip").status, 200);
    // The loop above found this file on disk, so 401 means that the request lacks permission and
    // not that the package is missing.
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
    // A small script is enough as the program, because the test checks how it is packed and never
    // runs it. Its text is looked for in the zip below.
    const auto program = site.write ("build/VORN AUDIO Hub", "#!/bin/sh\necho a stand-in Hub\n");
    // The program's path is passed as an extra argument when the server starts. The server at the
    // end of this test does without it.
    MakerServerProcess server (site.get(), { "--hub-program", program.getFullPathName() });
    ASSERT_TRUE (server.isRunning());

    ASSERT_TRUE (server.control ("hub-release", object ({ { "version", "0.6.10" } })));
    const auto catalog = httpGet (server.catalogUrl());
    EXPECT_TRUE (signatures.verifies (toMemory (catalog.body), httpGet (server.catalogUrl() + ".sig").body));

    const auto hub = juce::JSON::parse (catalog.body).getProperty ("hub", {});
    EXPECT_EQ (hub.getProperty ("version", {}).toString(), "0.6.10");
    const auto package = hub.getProperty ("packages", {}).getProperty ("linux", {});
    EXPECT_EQ (package.getProperty ("url", {}).toString(), "packages/vorn-audio-hub-0.6.10.zip");

    // Downloaded rather than read from disk, so the reference in the catalog is shown to lead to a
    // package that anyone can fetch.
    const auto zip = httpGet (server.baseUrl() + "/hub/packages/vorn-audio-hub-0.6.10.zip");
    ASSERT_EQ (zip.status, 200);
    const auto zipBytes = toMemory (zip.body);
    EXPECT_EQ (PackageChecks::sha256 (zipBytes), package.getProperty ("sha256", {}).toString());
    juce::ZipFile contents (new juce::MemoryInputStream (zipBytes, false), true);
    // Folder and program share one name. The zip must also carry the executable permission, or the
    // unpacked program could not be started.
    EXPECT_TRUE (PackageChecks::isExecutable (contents, "VORN AUDIO Hub/VORN AUDIO Hub")) << "the folder with the program right inside";
    EXPECT_TRUE (PackageChecks::readEntry (contents, "VORN AUDIO Hub/VORN AUDIO Hub").toString().contains ("a stand-in Hub"));

    EXPECT_FALSE (server.control ("hub-release", object ({ { "version", "../escape" } })));
    // A second server on the same site while the first still runs. Its version is well formed, so
    // the missing program is what makes the request fail.
    MakerServerProcess withoutProgram (site.get());
    EXPECT_FALSE (withoutProgram.control ("hub-release", object ({ { "version", "0.7.0" } }))) << "nothing to pack";
}

/** A site of its own, the demo catalog and one package of 100,000 known bytes, for the tests
    of ranges and of the switches that shape a body; a test may rewrite the package. */
class MakerServerBodyTest : public MakerServerTest
{
protected:
    void SetUp() override
    {
        MakerServerTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves just that function. Without this
        // check the lines below would run and copy a demo catalog that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE (site.get().getChildFile ("hub").createDirectory());
        ASSERT_TRUE (MakerServerProcess::demoSiteFolder().getChildFile ("hub/catalog.json").copyFileTo (site.get().getChildFile ("hub/catalog.json")));
        writePackage (randomBytes (1, 100000));
    }

    // Keeps the file and the member package the same, as the tests compare replies with the
    // member. A failed assertion in here leaves this helper only, and its caller goes on.
    void writePackage (const std::string& bytes)
    {
        package = bytes;
        const auto file = site.get().getChildFile (packageOnSite.substring (1));
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    const juce::String packageOnSite = "/hub/packages/blob-1.0.0.zip";
    // A new temporary folder for each test, so a rewritten package can't affect the next one.
    TempFolder site;
    std::string package;
};

TEST_F (MakerServerBodyTest, RangesResumeAndAChangedFileIsSentWhole)
{
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    // The plain reply supplies the validators and the full body that the rest of the test is
    // measured against.
    const auto whole = fetch (server, packageOnSite);
    ASSERT_EQ (whole.status, 200);
    EXPECT_TRUE (whole.body == package);
    EXPECT_EQ (whole.header ("Accept-Ranges"), "bytes");
    const auto etag = whole.header ("ETag");
    const auto lastModified = whole.header ("Last-Modified");
    // A weak ETag begins with W/, so a quote at the front rules it out. More than two characters
    // means that there is something between the quotes.
    EXPECT_TRUE (etag.size() > 2 && etag.front() == '"' && etag.back() == '"') << "a strong ETag: " << etag;
    EXPECT_TRUE (juce::String (lastModified).endsWith (" GMT")) << lastModified;

    // An open range from 60000 of 100,000 bytes ends at 99999, which makes 40,000 bytes.
    const auto tail = fetch (server, packageOnSite, { { "Range", "bytes=60000-" } });
    EXPECT_EQ (tail.status, 206);
    EXPECT_EQ (tail.header ("Content-Range"), "bytes 60000-99999/100000");
    EXPECT_TRUE (tail.body == package.substr (60000)) << tail.body.size();
    EXPECT_EQ (tail.header ("ETag"), etag);

    const auto pastTheEnd = fetch (server, packageOnSite, { { "Range", "bytes=100000-" } });
    EXPECT_EQ (pastTheEnd.status, 416);
    EXPECT_EQ (pastTheEnd.header ("Content-Range"), "bytes */100000");
    // A 416 still has to be a proper reply, finished and with no body, or a client would take it
    // for a broken connection.
    EXPECT_TRUE (pastTheEnd.isComplete && pastTheEnd.body.empty()) << pastTheEnd.body.size();

    // Headers the HTTP library itself can't read are ignored like any other that isn't one range.
    for (const auto* range : { "bytes=5-2", "bytes=abc", "bytes=0-1,5-6" })
    {
        const auto ignored = fetch (server, packageOnSite, { { "Range", range } });
        EXPECT_EQ (ignored.status, 200) << range;
        EXPECT_TRUE (ignored.body == package) << range;
    }

    EXPECT_EQ (fetch (server, packageOnSite, { { "Range", "bytes=60000-" }, { "If-Range", etag } }).status, 206);

    // The same size, other bytes and a later time: the old validators no longer match, so a
    // resume gets the whole new file rather than a tail to glue onto the old head.
    writePackage (randomBytes (2, 100000));
    const auto file = site.get().getChildFile (packageOnSite.substring (1));
    // HTTP dates count whole seconds, so two writes within one second would have the same
    // Last-Modified. Moving the time by 5 s makes sure that the old date no longer matches.
    ASSERT_TRUE (file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::seconds (5)));
    // Each validator is tried alone, since a client may have kept either one.
    for (const auto& oldValidator : { etag, lastModified })
    {
        const auto resumed = fetch (server, packageOnSite, { { "Range", "bytes=60000-" }, { "If-Range", oldValidator } });
        EXPECT_EQ (resumed.status, 200) << oldValidator;
        EXPECT_TRUE (resumed.body == package) << oldValidator;
        EXPECT_NE (resumed.header ("ETag"), etag);
    }

    // Bytes from memory take their ETag from their digest: a stand-in catalog has a new one.
    const auto catalogTag = fetch (server, "/hub/catalog.json").header ("ETag");
    ASSERT_TRUE (server.control ("catalog", object ({ { "text", "not a catalog" } })));
    const auto replaced = fetch (server, "/hub/catalog.json", { { "Range", "bytes=4-" }, { "If-Range", catalogTag } });
    EXPECT_EQ (replaced.status, 200);
    EXPECT_EQ (replaced.body, "not a catalog");
    const auto part = fetch (server, "/hub/catalog.json", { { "Range", "bytes=4-" }, { "If-Range", replaced.header ("ETag") } });
    EXPECT_EQ (part.status, 206);
    EXPECT_EQ (part.body, "a catalog");
}

TEST_F (MakerServerBodyTest, CutAndDropEndTheServedPartEarly)
{
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    // Two requests are cut after 1234 bytes of what they are sent, whole or part; then the
    // switch is gone.
    ASSERT_TRUE (server.control ("cut", object ({ { "path", packageOnSite }, { "bytes", 1234 }, { "times", 2 } })));
    // offset and length give the bytes that arrive, announced the Content-Length. In a cut reply
    // length is the smaller of the two.
    struct Case
    {
        const char* range;
        size_t offset;
        size_t length;
        size_t announced;
        bool isComplete;
    };
    // The rows depend on their order, as each request uses up one of the two cuts. The second asks
    // for 50,000 bytes from 50000, is promised all of them and gets 1234, counted from the start
    // of the range and not of the file.
    const Case cases[] = { { "", 0, 1234, 100000, false },
                           { "bytes=50000-", 50000, 1234, 50000, false },
                           { "", 0, 100000, 100000, true },
                           { "bytes=50000-", 50000, 50000, 50000, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.range);
        // An empty range sends no Range header at all, which is not the same as sending an empty
        // one.
        const auto reply = c.range[0] != 0 ? fetch (server, packageOnSite, { { "Range", c.range } }) : fetch (server, packageOnSite);
        EXPECT_EQ (reply.isComplete, c.isComplete);
        EXPECT_EQ (reply.header ("Content-Length"), std::to_string (c.announced));
        EXPECT_TRUE (reply.body == package.substr (c.offset, c.length)) << reply.body.size();
    }

    // Requests at the same moment never share one use of the switch.
    ASSERT_TRUE (server.control ("cut", object ({ { "path", "/hub/packages/*" }, { "bytes", 10 }, { "times", 3 } })));
    // Eight requests compete for three uses. If two of them could take the same use, more than
    // three replies would be cut.
    std::vector<std::future<Fetched>> together;
    for (int i = 0; i < 8; ++i)
        together.push_back (std::async (std::launch::async, [&] { return fetch (server, packageOnSite); }));
    int cut = 0;
    // get() waits for each thread in turn, so all replies are in before the count is checked.
    for (auto& reply : together)
        cut += reply.get().isComplete ? 0 : 1;
    EXPECT_EQ (cut, 3);

    // A drop sends half of the part asked for.
    ASSERT_TRUE (server.control ("drop", object ({ { "path", packageOnSite } })));
    // The range 1000-2999 holds 2000 bytes, so half of it is the 1000 bytes from 1000 on. Half of
    // the whole file would be far more than was asked for.
    const auto dropped = fetch (server, packageOnSite, { { "Range", "bytes=1000-2999" } });
    EXPECT_FALSE (dropped.isComplete);
    EXPECT_TRUE (dropped.body == package.substr (1000, 1000)) << dropped.body.size();
}

TEST_F (MakerServerBodyTest, ShortAnswersARangeWithLessThanAskedAndSaysSo)
{
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    // Two requests get at most 1000 bytes of their range, honestly labelled and complete;
    // a request without a range is served whole and uses one up; then the switch is gone.
    ASSERT_TRUE (server.control ("short", object ({ { "path", packageOnSite }, { "bytes", 1000 }, { "times", 3 } })));
    // Here length is both what arrives and what Content-Length announces, because a short answer
    // is not a broken one.
    struct Case
    {
        const char* range;
        int status;
        const char* contentRange;
        size_t offset, length;
    };
    // The first row is held to 1000 bytes, 50000 to 50999. The third asks for the last 500 bytes,
    // which is under the limit, so it gets them all and still uses up the switch. The fourth
    // repeats the first request and gets the full range.
    const Case cases[] = { { "bytes=50000-", 206, "bytes 50000-50999/100000", 50000, 1000 },
                           { "", 200, "", 0, 100000 },
                           { "bytes=99500-", 206, "bytes 99500-99999/100000", 99500, 500 },
                           { "bytes=50000-", 206, "bytes 50000-99999/100000", 50000, 50000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.range);
        const auto reply = c.range[0] != 0 ? fetch (server, packageOnSite, { { "Range", c.range } }) : fetch (server, packageOnSite);
        // The transfer ends without an error, so a client can learn that more is left from
        // Content-Range alone.
        EXPECT_TRUE (reply.isComplete);
        EXPECT_EQ (reply.status, c.status);
        EXPECT_EQ (reply.header ("Content-Range"), c.contentRange);
        EXPECT_EQ (reply.header ("Content-Length"), std::to_string (c.length));
        EXPECT_TRUE (reply.body == package.substr (c.offset, c.length)) << reply.body.size();
    }

    EXPECT_FALSE (server.control ("short", object ({ { "path", packageOnSite }, { "bytes", 0 } }))) << "a short answer holds a byte at least";
}

TEST_F (MakerServerBodyTest, SlowPacesTheBodyAlongsideAFault)
{
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    // Only lower bounds on the time: a busy machine makes everything slower, never faster.
    ASSERT_TRUE (server.control ("slow", object ({ { "path", packageOnSite }, { "bytesPerSecond", 200000 } })));
    auto started = juce::Time::getMillisecondCounter();
    const auto paced = fetch (server, packageOnSite);
    // The pace gives 100,000 / 200,000 = 0.5 s. The bound of 400 ms leaves room for how the server
    // spaces its chunks and for the clock.
    EXPECT_GE (millisecondsSince (started), 400u) << "100,000 bytes at 200,000 a second";
    EXPECT_TRUE (paced.isComplete && paced.body == package);

    // The speed limit is a switch of its own: a cut on the same path leaves it in place.
    ASSERT_TRUE (server.control ("cut", object ({ { "path", packageOnSite }, { "bytes", 60000 } })));
    // Restarted here, as time left over from the first download would satisfy the bound by itself.
    started = juce::Time::getMillisecondCounter();
    const auto cut = fetch (server, packageOnSite);
    // The 60,000 bytes before the cut take 300 ms at this pace, against a bound of 250 ms.
    EXPECT_GE (millisecondsSince (started), 250u) << "60,000 bytes at 200,000 a second";
    EXPECT_FALSE (cut.isComplete);
    EXPECT_TRUE (cut.body == package.substr (0, 60000)) << cut.body.size();

    // "clear" removes both. A limit left in place would take 100 s at this rate.
    ASSERT_TRUE (server.control ("slow", object ({ { "path", packageOnSite }, { "bytesPerSecond", 1000 } })));
    ASSERT_TRUE (server.control ("cut", object ({ { "path", packageOnSite }, { "bytes", 10 } })));
    ASSERT_TRUE (server.control ("clear", object ({ { "path", packageOnSite } })));
    // The limit of 10000 lies far below the 100 s that a remaining speed limit would need, so such
    // a reply would fail instead of dragging on.
    const auto cleared = httpGet (server.baseUrl() + packageOnSite, 0, 10000);
    EXPECT_TRUE (cleared.isComplete) << cleared.error;
    EXPECT_TRUE (cleared.body == package);
}

TEST_F (MakerServerBodyTest, StopsPromptlyWhileASlowReplyIsUnderWay)
{
    auto server = std::make_unique<MakerServerProcess> (site.get());
    ASSERT_TRUE (server->isRunning());
    ASSERT_TRUE (server->control ("slow", object ({ { "path", packageOnSite }, { "bytesPerSecond", 1000 } })));
    // The URL is built and copied before the thread starts, since the server object is destroyed
    // while the download runs.
    auto slow = std::async (std::launch::async, [url = server->baseUrl() + packageOnSite] { return httpGet (url, 0, 30000); });
    // At 1000 bytes a second, about 300 of the 100,000 bytes are out after this pause, so the
    // reply has begun and is nowhere near its end.
    juce::Thread::sleep (300);

    const auto started = juce::Time::getMillisecondCounter();
    server.reset();
    EXPECT_LT (millisecondsSince (started), 3000u);
    ASSERT_EQ (slow.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    // An unfinished download confirms that the server really stopped in the middle of the reply.
    EXPECT_FALSE (slow.get().isComplete);
}

TEST_F (MakerServerBodyTest, ServedCountsShowAResumeFetchedOnlyTheRest)
{
    MakerServerProcess server (site.get());
    ASSERT_TRUE (server.isRunning());

    ASSERT_TRUE (server.control ("cut", object ({ { "path", packageOnSite }, { "bytes", 40000 } })));
    const auto first = fetch (server, packageOnSite);
    ASSERT_FALSE (first.isComplete);
    // Resumes as a client would: the range starts at the number of bytes that arrived, here
    // "bytes=40000-", and the ETag of the first reply guards against a file that changed in
    // between.
    const auto rest = fetch (server, packageOnSite,
                             { { "Range", "bytes=" + std::to_string (first.body.size()) + "-" }, { "If-Range", first.header ("ETag") } });
    EXPECT_EQ (rest.status, 206);
    EXPECT_TRUE (first.body + rest.body == package);

    const auto counts = servedFor (server, packageOnSite);
    // The counts are 40,000 bytes from the cut reply and 60,000 from the resume. A resume that
    // began again at 0 would bring the total to 140,000.
    EXPECT_EQ ((juce::int64) counts.getProperty ("bytes", -1), 100000) << "the cut part and the rest, nothing twice";
    EXPECT_EQ ((juce::int64) counts.getProperty ("requests", -1), 2);
    // A pattern that the fault switches accept is refused here, so servedFor returns a void var
    // and the default of -1 shows.
    EXPECT_EQ ((juce::int64) servedFor (server, "/hub/packages/*").getProperty ("bytes", -1), -1) << "one exact path only";

    ASSERT_TRUE (server.control ("reset"));
    // After a reset the path still gets an answer, with both counts back at 0 rather than the -1
    // of a refusal.
    const auto afterReset = servedFor (server, packageOnSite);
    EXPECT_EQ ((juce::int64) afterReset.getProperty ("bytes", -1), 0);
    EXPECT_EQ ((juce::int64) afterReset.getProperty ("requests", -1), 0);
}
