// Installs that fail on the way in: whatever went wrong with the package, the user reads
// why in the status line, and nothing outside the Hub's temp folder has changed.

#include "e2e/HubSession.h"
#include "support/FolderSnapshot.h"
#include "support/JsonObject.h"
#include "support/ZipFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
/** Asks the maker server to serve `zip` as the product's package. An empty digest lets the
    catalog name the zip's own; another one makes the download mismatch the catalog. */
bool serveStandInPackage (MakerServerProcess& server, const juce::String& productId, const juce::MemoryBlock& zip,
                          const juce::String& catalogDigest = {})
{
    auto body = jsonObject ({ { "id", productId }, { "base64", juce::Base64::toBase64 (zip.getData(), zip.getSize()) } });
    if (catalogDigest.isNotEmpty())
        body.getDynamicObject()->setProperty ("sha256", catalogDigest);
    return server.control ("package", body);
}
}

TEST (EndToEndInstallFailure, EachFailureIsReportedAndChangesNothing)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    // Something installed already, so there is something that must stay as it was.
    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (session.command ("wait installed corvale-one 60").startsWith ("done waiting")) << session.report();

    const auto testFolder = session.testFolder();
    const juce::Array<juce::File> placesOutsideTemp { testFolder.getChildFile ("VST3"), testFolder.getChildFile ("Apps"),
                                                      testFolder.getChildFile ("installed.json") };
    const auto before = folderSnapshot (placesOutsideTemp);
    const auto installedBefore = session.stateLine ("installed");
    ASSERT_EQ (installedBefore, "1 of 24: corvale-one 1.4.2");

    const auto packages = jsonObject ({ { "path", "/hub/packages/*" } });
    const auto goodLayout = ZipFixtures::withTextEntries ({ "Penthal Hall.vst3/Contents/Resources/moduleinfo.json" });

    struct Case
    {
        const char* what;
        std::function<bool (MakerServerProcess&)> arrange;
        juce::String status;
    };

    const std::vector<Case> cases {
        { "the server drops the download halfway, every time",
          [&] (auto& server) { return server.control ("drop", packages); },
          "Couldn't fetch Penthal Hall" },
        { "the package needs an account",
          [&] (auto& server) { return server.control ("status", jsonObject ({ { "path", "/hub/packages/*" }, { "status", 403 } })); },
          "Sign in with the account that owns Penthal Hall to install it" },
        { "the download doesn't match the catalog's digest",
          [&] (auto& server) { return serveStandInPackage (server, "penthal-hall", goodLayout, juce::String::repeatedString ("0", 64)); },
          "Penthal Hall's download didn't match the catalog. Try again" },
        { "an entry climbs out of the folder",
          [&] (auto& server) {
              return serveStandInPackage (server, "penthal-hall",
                                          ZipFixtures::withTextEntries ({ "Penthal Hall.vst3/Contents/Resources/moduleinfo.json", "../evil.txt" }));
          },
          "Couldn't unpack Penthal Hall: Entry ../evil.txt is outside the target directory" },
        { "the package has another bundle",
          [&] (auto& server) {
              return serveStandInPackage (server, "penthal-hall",
                                          ZipFixtures::withTextEntries ({ "Penthal Hall Beta.vst3/Contents/Resources/moduleinfo.json" }));
          },
          "Penthal Hall's package has no Penthal Hall.vst3" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (session.server().control ("reset"));
        ASSERT_TRUE (c.arrange (session.server()));

        // The catalog is read again, so a stand-in package's record is the one installed.
        ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
        auto reply = session.command ("wait status products 20");
        ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();

        reply = session.command ("click Install @ penthal-hall");
        ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
        // Waits for the final word: a cut download says it tries again before it gives up.
        reply = session.command ("wait status \"" + c.status + "\" 60");
        ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();

        EXPECT_TRUE (reply.contains ("\nstatus: " + c.status + "  [error]\n")) << reply << session.report();
        EXPECT_TRUE (reply.contains ("\nworking: no\n")) << reply;
        EXPECT_EQ (session.stateLine ("installed"), installedBefore);
        const auto buttons = session.command ("list");
        EXPECT_TRUE (buttons.contains ("penthal-hall: [Install]")) << buttons;
        EXPECT_EQ (folderSnapshot (placesOutsideTemp), before);
        // The temp folder goes after a failed job too, but for a download that broke off,
        // kept for the next try to continue.
        for (const auto& left : testFolder.getChildFile ("temp").findChildFiles (juce::File::findFiles, true))
            EXPECT_TRUE (left.getFileName() == "package.zip" || left.getFileName() == "partial.json") << left.getFullPathName();
        EXPECT_TRUE (testFolder.findChildFiles (juce::File::findFiles, true, "evil.txt").isEmpty());
    }
}
