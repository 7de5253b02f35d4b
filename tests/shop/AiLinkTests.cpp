/*
 * Checks how a shop session is linked to the AI service, and how the token that comes back is
 * handed to another program through a settings file. The link tests share a fixture in which one
 * loopback server plays both services: a test scripts the replies first, then calls linkAi, then
 * reads the recorded requests. The file tests need no server; they write into a temporary folder
 * and read the file again from disk. Both halves guard values the caller already has: a failed
 * link keeps the old token and balance, and a token without the hub's mark stays as it is.
 */
#include "shop/ShopClient.h"
#include "shop/StudioToken.h"
#include "platform/FileModes.h"
#include "platform/SystemInfo.h"
#include "support/TempFolder.h"
#include "RecordingShop.h"

#include <gtest/gtest.h>

namespace
{
const char* const linkPath = "/ai/v1/link";

/** The shop and the AI service on one loopback server, told apart by their base paths. */
class ShopAiLink : public ::testing::Test
{
protected:
    // Must stay above the client: members are initialised in declaration order, and the client's
    // base addresses come from this server.
    RecordingShop server;
    const Shop::Client client { { server.base() + "/shop", server.base() + "/ai" } };
    // With 600 s left the token is far outside the last minute in which it is renewed, so linkAi
    // posts straight away and a test can expect a single request.
    Shop::Session session = signedInSession (600);
};

TEST_F (ShopAiLink, PostsTheAccessTokenAndThisComputerAndReadsTheCredits)
{
    server.answer ("POST", linkPath, 200,
                   R"({"token": "wisp-token", "balance": 1250.5, "plan": "proai", "renews": 1767225600.9, "extra": 1})");

    juce::String token;
    Shop::Credits credits;
    // Set beforehand so that the empty error checked below proves a success clears an old failure.
    credits.error = "an earlier failure";
    ASSERT_EQ (client.linkAi (session, token, credits), "");

    EXPECT_EQ (token, "wisp-token");
    EXPECT_TRUE (credits.known);
    EXPECT_EQ (credits.balance, 1250.5);
    EXPECT_EQ (credits.plan, "proai");
    EXPECT_EQ (credits.renews, 1767225600) << "cut to whole seconds";
    EXPECT_EQ (credits.error, "");

    const auto sent = server.requests();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].method, "POST");
    EXPECT_EQ (sent[0].target, linkPath);
    EXPECT_EQ (sent[0].contentType, "application/json");
    EXPECT_FALSE (sent[0].hasAuthorization) << "the access token travels in the body";

    const auto device = SystemInfo::deviceIdentifier();
    // The body is compared as exact text, so the order of the members and the space after each
    // colon and comma are part of what this test fixes.
    const auto expected = "{\"accessToken\": \"" + session.accessToken + "\", \"device\": \"" + device
                        + "\", \"deviceName\": \"" + SystemInfo::hostName() + "\"}";
    EXPECT_EQ (sent[0].body, expected.toStdString());
    EXPECT_EQ (device.length(), 64) << "a hash, never the machine id itself";
}

TEST_F (ShopAiLink, AMissingBalanceIsZeroAndAStaleTokenIsRenewedFirst)
{
    // The stale session below has 10 s left, under the one-minute margin, so linkAi has to fetch
    // this token before it can post.
    const auto renewed = tokenExpiringIn (900);
    server.answer ("POST", "/shop/api/customer/identity/refresh", 200, identityReply (renewed, "refresh-2"));
    server.answer ("POST", linkPath, 200, R"({"token": "wisp-token", "plan": "pro"})");

    auto stale = signedInSession (10);
    juce::String token;
    Shop::Credits credits;
    ASSERT_EQ (client.linkAi (stale, token, credits), "");
    // An answered link counts as known even when the reply names no balance; known with zero is
    // different from never having asked.
    EXPECT_TRUE (credits.known);
    EXPECT_EQ (credits.balance, 0.0);
    EXPECT_EQ (credits.renews, 0);

    const auto sent = server.requests();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].path, "/shop/api/customer/identity/refresh");
    // The order matters here: the link request comes second and its body already carries the new
    // token, not the one the session held when linkAi was called.
    EXPECT_NE (sent[1].body.find (renewed.toStdString()), std::string::npos);
}

TEST_F (ShopAiLink, FailuresKeepTheCreditsButTheirError)
{
    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The rows walk through the places a message is looked for: "message" at the top, then
    // "message" inside "error", then the call's own text when the body is not JSON.
    for (const auto& c : { Case { 402, R"({"message": "Wisp is resting"})", "Wisp is resting" },
                           Case { 500, R"({"error": {"message": "Out of models"}})", "Out of models" },
                           Case { 502, "<html>Bad gateway</html>", "The VORN AI service didn't answer" } })
    {
        server.answer ("POST", linkPath, c.status, c.body);
        // The token and credits start with values from an imagined earlier success, so a failing
        // call that reset them would show.
        juce::String token = "kept";
        Shop::Credits credits;
        credits.known = true;
        credits.balance = 42.0;
        credits.plan = "pro";
        EXPECT_EQ (client.linkAi (session, token, credits), c.expected);
        EXPECT_EQ (credits.error, c.expected);
        EXPECT_TRUE (credits.known);
        EXPECT_EQ (credits.balance, 42.0);
        EXPECT_EQ (token, "kept");
    }

    // Unreachable: the shop's connection text. Signed out: nothing sent, credits untouched.
    const auto nowhere = "http://127.0.0.1:" + juce::String (unusedPort());
    juce::String token;
    Shop::Credits credits;
    EXPECT_EQ (Shop::Client ({ nowhere, nowhere }).linkAi (session, token, credits),
               "Couldn't reach the VORN AUDIO shop. Check the internet connection");
    EXPECT_FALSE (credits.known);

    // The loop above left its requests in the record; without this the empty check at the end
    // would fail.
    server.forgetRequests();
    Shop::Session signedOut;
    Shop::Credits untouched;
    EXPECT_EQ (client.linkAi (signedOut, token, untouched), "Sign in first");
    EXPECT_EQ (untouched.error, "");
    EXPECT_TRUE (server.requests().empty());
}

/** The hand-off file as the Studio would read it back. */
juce::String readValue (const juce::File& file, const juce::String& key)
{
    // A new PropertiesFile for each call loads from disk, so the checks see what was really
    // written.
    juce::PropertiesFile properties (file, Shop::studioTokenFileOptions());
    return properties.getValue (key);
}

juce::File writeStudioFile (const juce::File& file, std::initializer_list<std::pair<const char*, const char*>> values)
{
    auto options = Shop::studioTokenFileOptions();
    // A negative delay turns off the timed saving, which leaves the explicit save below as the one
    // write, with a result that can be checked.
    options.millisecondsBeforeSaving = -1;
    juce::PropertiesFile properties (file, options);
    for (const auto& [key, value] : values)
        properties.setValue (key, value);
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // this function has to return the file.
    EXPECT_TRUE (properties.save());
    return file;
}

TEST (ShopStudioToken, WritesTheHubsTokenPrivatelyAndClearsOnlyItsOwn)
{
    TempFolder temp;
    // Nothing here makes the config/Studio folders, so the write has to create them itself, with
    // the private mode checked below.
    const auto file = temp / "config/Studio/studio-keys.settings";

    ASSERT_TRUE (Shop::writeStudioToken ("wisp-1", file));
    EXPECT_EQ (readValue (file, "vornToken"), "wisp-1");
    EXPECT_EQ (readValue (file, "vornTokenFrom"), "hub");
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml")) << "XML, as the Studio reads it";
    EXPECT_EQ (FileModes::getMode (file), 0600) << "the token is a secret of this user";
    EXPECT_EQ (FileModes::getMode (file.getParentDirectory()), 0700);

    // The Studio's other settings survive the Hub's writes.
    writeStudioFile (file, { { "vornToken", "wisp-1" }, { "vornTokenFrom", "hub" }, { "theme", "dark" } });
    ASSERT_TRUE (Shop::writeStudioToken ("wisp-2", file));
    EXPECT_EQ (readValue (file, "vornToken"), "wisp-2");
    EXPECT_EQ (readValue (file, "theme"), "dark");

    // Sign-out empties the Hub's token and who wrote it.
    ASSERT_TRUE (Shop::writeStudioToken ("", file));
    EXPECT_EQ (readValue (file, "vornToken"), "");
    EXPECT_EQ (readValue (file, "vornTokenFrom"), "");
    EXPECT_EQ (readValue (file, "theme"), "dark");

    // Nothing to clear and no file: none is made.
    const auto absent = temp / "nowhere/keys.settings";
    // Having nothing to clear counts as success, not as a failure to write.
    EXPECT_TRUE (Shop::writeStudioToken ("", absent));
    EXPECT_FALSE (absent.exists());
}

TEST (ShopStudioToken, NeverTouchesATokenTheStudioGotItself)
{
    TempFolder temp;
    // An empty mark is treated like a foreign one: unless "vornTokenFrom" says "hub", the token
    // belongs to someone else.
    for (const auto* from : { "", "studio" })
    {
        const auto file = writeStudioFile (temp / (juce::String ("keys-") + from + ".settings"),
                                           { { "vornToken", "studio-own" }, { "vornTokenFrom", from } });
        // Comparing the whole text also catches a rewrite that keeps the values but changes the
        // layout.
        const auto before = file.loadFileAsString();

        // Leaving a foreign token alone returns true for both a new token and a clear; false is
        // for a file that can't be read, as below.
        EXPECT_TRUE (Shop::writeStudioToken ("wisp-1", file));
        EXPECT_TRUE (Shop::writeStudioToken ("", file));
        EXPECT_EQ (file.loadFileAsString(), before) << "from '" << from << "'";
    }

    // A file that can't be read as settings is not overwritten either.
    const auto garbage = temp.write ("broken.settings", "not a settings file");
    EXPECT_FALSE (Shop::writeStudioToken ("wisp-1", garbage));
    EXPECT_EQ (garbage.loadFileAsString(), "not a settings file");
}

TEST (ShopStudioToken, TheDefaultFileIsWhereTheFrameworkKeepsTheStudiosKeys)
{
    const auto file = Shop::defaultStudioTokenFile();
    EXPECT_EQ (file.getFileName(), "keys.settings");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Studio");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "TevAudio");
    // Ties the default path to the options used for reading and writing, so the two can't drift
    // apart.
    EXPECT_EQ (file, Shop::studioTokenFileOptions().getDefaultFile());
}
}
