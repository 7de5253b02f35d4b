// Downloads over a network that misbehaves: a cut connection is continued where it broke,
// and a download can be cancelled while it runs. The maker server's switches make the
// network; the Hub is driven through its command port.

#include "e2e/HubSession.h"
#include "support/FolderSnapshot.h"
#include "support/JsonObject.h"
#include "support/ZipFixtures.h"

#include <gtest/gtest.h>

namespace
{
// The path as the server's switches and counters know it, with its leading slash.
const juce::String packagePath = "/hub/packages/corvale-one-1.4.2.zip";

juce::int64 packageSize()
{
    // The leading slash has to go: getChildFile would take the path as absolute and leave the demo
    // site's folder. A missing file gives size 0, which the tests' check for more than 1'000'000
    // bytes catches.
    return MakerServerProcess::demoSiteFolder().getChildFile (packagePath.substring (1)).getSize();
}

/** What the maker server has sent of a path (the package's by default): {bytes, requests}. */
std::pair<juce::int64, int> served (MakerServerProcess& server, const juce::String& path = packagePath)
{
    const auto reply = server.controlReply ("served", jsonObject ({ { "path", path } }));
    // -1 marks a missing answer, because 0 is a real count for a path nobody has asked for yet.
    if (! reply.has_value())
        return { -1, -1 };
    return { (juce::int64) reply->getProperty ("bytes", -1), (int) reply->getProperty ("requests", -1) };
}

/** Polls the state report until `line` holds `text`; the line's last value. */
juce::String waitForLine (const HubSession& session, const juce::String& line, const juce::String& text, int seconds)
{
    // Ten looks a second: 20 seconds make 200 polls, plus the time the commands take. When the
    // time runs out the last value is returned all the same, so the caller has to check it.
    juce::String value;
    for (int i = 0; i < seconds * 10; ++i)
    {
        value = session.stateLine (line);
        if (value.contains (text))
            break;
        juce::Thread::sleep (100);
    }
    return value;
}

/** Installs Corvale One with the first answer for its package cut halfway and waits until
    the Hub says it tries again: that wait's reply, empty when the install didn't start. */
juce::String installWithTheFirstAnswerCutHalfway (HubSession& session)
{
    const auto cut = jsonObject ({ { "path", packagePath }, { "bytes", packageSize() / 2 }, { "times", 1 } });
    // The cut has to be set before the click, or the first request could get through whole. The ||
    // keeps that order and skips the click when the switch fails.
    if (! session.server().control ("cut", cut) || ! session.command ("click Install @ corvale-one").startsWith ("clicked"))
        return {};
    // Returns during the pause before the second try, with the state of that moment in the reply.
    // A caller can still change how the server will answer that try.
    return session.command ("wait status again from 30");
}
}

TEST (EndToEndDownload, ACutDownloadContinuesWhereItBrokeAndInstalls)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto size = packageSize();
    ASSERT_GT (size, 1'000'000);
    auto reply = installWithTheFirstAnswerCutHalfway (session);
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Downloading Corvale One again from 50 %: the connection dropped (try 2 of 5)\n")) << reply;

    reply = session.command ("wait installed corvale-one 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Installed Corvale One.")) << reply;

    // With a package of 4,000,000 bytes, the cut try sends 2,000,000 and the second the other
    // 2,000,000. The limit below is 4,200,000, while starting over would bring the total to
    // 6,000,000.
    const auto [bytes, requests] = served (session.server());
    EXPECT_EQ (requests, 2) << "the first try and the one that continued it";
    EXPECT_GE (bytes, size);
    EXPECT_LE (bytes, size + size / 20) << "within 5 % of the package: the first half was kept";
}

TEST (EndToEndDownload, AnHonestPartialAnswerIsContinuedNotTakenForThePackage)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto size = packageSize();
    ASSERT_GT (size, 1'000'000);
    auto reply = installWithTheFirstAnswerCutHalfway (session);
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();

    // During the pause before the second try: the server answers it with a tenth of the
    // package only, its Content-Range saying so, and ends that answer cleanly.
    ASSERT_TRUE (session.server().control ("short", jsonObject ({ { "path", packagePath }, { "bytes", size / 10 } })));
    reply = session.command ("wait status \"only part\" 30");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    // Half from the cut try and a tenth from the short answer make 60 %. The short answer counts
    // as a try, so the next is the third.
    EXPECT_TRUE (reply.contains ("status: Downloading Corvale One again from 60 %: the server sent only part of it (try 3 of 5)\n")) << reply;

    reply = session.command ("wait installed corvale-one 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Installed Corvale One.")) << reply;

    const auto [bytes, requests] = served (session.server());
    EXPECT_EQ (requests, 3) << "the cut try, the short answer and the rest";
    // 50 % + 10 % + 40 %: the equality holds only if every request began exactly where the bytes
    // on disk ended.
    EXPECT_EQ (bytes, size) << "not a byte twice";
}

TEST (EndToEndDownload, CancelStopsTheDownloadAndChangesNothing)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto testFolder = session.testFolder();
    // The temp folder is left out because a cancelled download may keep its part there; it is
    // checked separately below.
    const juce::Array<juce::File> placesOutsideTemp { testFolder.getChildFile ("VST3"), testFolder.getChildFile ("Apps"),
                                                      testFolder.getChildFile ("installed.json") };
    const auto before = folderSnapshot (placesOutsideTemp);

    // About twenty seconds for the whole package: long enough to press Cancel part-way.
    ASSERT_TRUE (session.server().control ("slow", jsonObject ({ { "path", packagePath }, { "bytesPerSecond", 200'000 } })));
    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();

    // The notice speaks of megabytes once the transfer is under way, so Cancel is pressed on a
    // running download and not on one still starting.
    const auto notice = waitForLine (session, "notice", "MB of", 20);
    ASSERT_TRUE (notice.startsWith (juce::CharPointer_UTF8 ("Downloading 1 of 1 \xc2\xb7 "))) << notice << session.report();
    EXPECT_TRUE (session.command ("list").contains ("notice: [Cancel]")) << session.command ("list");

    // The time covers the click and the wait for the status. The counter is unsigned, so the
    // subtraction stays right even if it wraps in between.
    const auto pressed = juce::Time::getMillisecondCounter();
    auto reply = session.command ("click Cancel @ notice");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    reply = session.command ("wait status Cancelled 10");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_LT (juce::Time::getMillisecondCounter() - pressed, 5000u) << "the transfer stops at once, not at its end";

    // The line breaks on both sides pin the whole line: a status with anything added to it would
    // fail.
    EXPECT_TRUE (reply.contains ("\nstatus: Cancelled: nothing was changed\n")) << reply;
    EXPECT_TRUE (reply.contains ("\nworking: no\n")) << reply;
    EXPECT_TRUE (reply.contains ("\nnotice: none\n")) << reply;
    EXPECT_EQ (folderSnapshot (placesOutsideTemp), before);
    juce::StringArray left;
    // Folders are listed too, so an empty one left behind would show. Sorting makes the comparison
    // independent of the order in which the file system returns them.
    for (const auto& file : testFolder.getChildFile ("temp").findChildFiles (juce::File::findFilesAndDirectories, true))
        left.add (file.getRelativePathFrom (testFolder));
    left.sort (false);
    EXPECT_EQ (left.joinIntoString (" "), "temp/corvale-one temp/corvale-one/package.zip temp/corvale-one/partial.json")
        << "only the part downloaded so far, kept for the next try";
    EXPECT_LT (served (session.server()).first, packageSize()) << "the download really stopped part-way";
}

TEST (EndToEndDownload, APartDownloadedBeforeARestartIsContinuedAfterIt)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto size = packageSize();
    // Every one of the five tries is cut after a tenth: the job fails with half kept.
    ASSERT_TRUE (session.server().control ("cut", jsonObject ({ { "path", packagePath }, { "bytes", size / 10 }, { "times", 5 } })));

    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();
    auto reply = session.command ("wait status \"Couldn't fetch\" 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("\nstatus: Couldn't fetch Corvale One  [error]\n")) << reply;
    const auto kept = session.testFolder().getChildFile ("temp/corvale-one/package.zip");
    // Written as 5 * (size / 10) and not size / 2, because each cut rounds down: for 1,000,009
    // bytes that is five times 100,000, so 500,000 and not 500,004.
    EXPECT_EQ (kept.getSize(), 5 * (size / 10));

    ASSERT_TRUE (session.restartHub()) << session.hubLog();
    EXPECT_EQ (kept.getSize(), 5 * (size / 10)) << "the start-up's tidying keeps it";

    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();
    reply = session.command ("wait installed corvale-one 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("status: Installed Corvale One.")) << reply;
    EXPECT_FALSE (session.testFolder().getChildFile ("temp").exists()) << "nothing is kept once it is installed";

    const auto [bytes, requests] = served (session.server());
    // Five cut tries and one that finishes. The counts span the restart, because the Hub is
    // restarted and the maker server is not.
    EXPECT_EQ (requests, 6);
    EXPECT_EQ (bytes, size) << "the second job fetched only what the first didn't";
}

TEST (EndToEndDownload, AServerThatCantContinueSendsTheWholeFileAndNothingIsSpliced)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const juce::String standInPath = "/hub/stand-in/penthal-hall.zip";

    // Builds a small plug-in package whose contents depend on the seed: the same seed gives the
    // same noise, another seed different bytes under the same names and version. Level 0 stores
    // the entries uncompressed, so the zip stays large enough to be cut halfway.
    const auto packageWith = [] (int seed) {
        juce::MemoryBlock noise (300'000);
        juce::Random (seed).fillBitsRandomly (noise.getData(), noise.getSize());
        juce::ZipFile::Builder builder;
        // 22 is the length of the text without its closing null. The stream keeps its own copy
        // (true), since the block is a temporary that is gone before the zip is written; the
        // builder owns the stream.
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("{ \"Version\": \"2.4.1\" }", 22), true), 0,
                          "Penthal Hall.vst3/Contents/Resources/moduleinfo.json", juce::Time::getCurrentTime());
        builder.addEntry (new juce::MemoryInputStream (noise, true), 0, "Penthal Hall.vst3/Contents/x86_64-linux/Penthal Hall.so",
                          juce::Time::getCurrentTime());
        return ZipFixtures::written (builder);
    };
    const auto first = packageWith (1), second = packageWith (2);
    // Makes the zip the server's package for penthal-hall, as base64 because JSON can't carry raw
    // bytes.
    const auto serve = [&] (const juce::MemoryBlock& zip) {
        return session.server().control ("package", jsonObject ({ { "id", "penthal-hall" }, { "base64", juce::Base64::toBase64 (zip.getData(), zip.getSize()) } }));
    };
    const auto size = (juce::int64) first.getSize();

    struct Case
    {
        const char* what;
        bool ignoresRanges, changesBetweenTries;
        juce::String status;
        // In both cases the first half is sent in vain and a whole file follows. For a zip of
        // 300,000 bytes that is 150,000 + 300,000 = 450,000; a spliced continuation would stop at
        // 300,000.
        juce::int64 bytesServed;
    };
    // The changed file comes first: it installs nothing, so the next case starts from the same place.
    const Case cases[] {
        { "the file changes between tries: a new validator", false, true,
          "Penthal Hall's download didn't match the catalog. Try again", size / 2 + (juce::int64) second.getSize() },
        { "the server ignores ranges: 200", true, false, "Installed Penthal Hall.", size / 2 + size },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears the switches of the case before. Both cases expect exactly two requests, so the
        // counts must not carry over.
        ASSERT_TRUE (session.server().control ("reset"));
        ASSERT_TRUE (serve (first));
        // The Hub has to load the catalog after the first zip is in place, since it checks the
        // download against what the catalog says.
        ASSERT_TRUE (session.command ("click Refresh").startsWith ("clicked")) << session.report();
        ASSERT_TRUE (session.command ("wait status products 20").startsWith ("done waiting")) << session.report();
        ASSERT_TRUE (session.server().control ("cut", jsonObject ({ { "path", standInPath }, { "bytes", size / 2 } })));
        if (c.ignoresRanges)
        {
            ASSERT_TRUE (session.server().control ("whole", jsonObject ({ { "path", standInPath } })));
        }

        ASSERT_TRUE (session.command ("click Install @ penthal-hall").startsWith ("clicked")) << session.report();
        auto reply = session.command ("wait status again from 30");
        ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
        if (c.changesBetweenTries)
        {
            // The catalog isn't refreshed after this, so the Hub still expects the first zip. The
            // complete second one is therefore refused, and joining its end to the first one's
            // half would be wrong as well.
            ASSERT_TRUE (serve (second));  // during the pause before the second try
        }

        reply = session.command ("wait status \"" + c.status + "\" 60");
        ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
        const auto reported = served (session.server(), standInPath);
        EXPECT_EQ (reported.second, 2) << "the cut try and one more";
        EXPECT_EQ (reported.first, c.bytesServed) << "the second try fetched the file whole, from its start";
    }
}
