#include "app/BuildInfo.h"
#include "e2e/HubSession.h"
#include "platform/Crypto.h"
#include "support/TempFolder.h"
#include "support/ZipFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace
{
ino_t inodeOf (const juce::File& file)
{
    struct stat info = {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

/** The command lines (words joined by spaces) of every process started from `program`. */
juce::StringArray commandLinesOf (const juce::File& program)
{
    juce::StringArray lines;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc"))
    {
        // /proc files announce no size, so they are read to their end as a stream.
        std::ifstream stream (entry.path() / "cmdline", std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };

        // The words are separated (and ended) by zero bytes.
        juce::StringArray words;
        const auto* text = bytes.data();
        for (size_t start = 0, end = 0; end < bytes.size(); ++end)
            if (text[end] == 0)
            {
                words.add (juce::String::fromUTF8 (text + start, (int) (end - start)));
                start = end + 1;
            }

        if (words[0] == program.getFullPathName())
            lines.add (words.joinIntoString (" "));
    }
    return lines;
}

/** A runnable copy of the built Hub at `program`, outside the build, as an installed one
    would be (an update replaces it); false when it couldn't be made. */
bool copyHubTo (const juce::File& program)
{
    return program.getParentDirectory().createDirectory() && HubSession::hubProgram().copyFileTo (program)
        && ::chmod (program.getFullPathName().toRawUTF8(), 0755) == 0;
}

/** Refreshes and waits for the notice line to settle after the catalog came back. */
juce::String noticeAfterRefresh (HubSession& session)
{
    session.command ("click Refresh @ header");
    session.command ("wait status products 30");
    return session.stateLine ("notice");
}
}

TEST (EndToEndHubUpdate, ANewerSignedHubIsOfferedAndReplacesTheRunningProgram)
{
    // The Hub runs from a copy outside the build, as an installed one would; the maker
    // server releases the built Hub as the newer version.
    const TempFolder place;
    // A folder name a shell would read as several words and commands runs nothing.
    const auto program = place / "a b;'\"$(x)/VORN AUDIO Hub/VORN AUDIO Hub";
    ASSERT_TRUE (copyHubTo (program));
    ASSERT_TRUE (MakerServerProcess::demoSiteFolder().copyDirectoryTo (place / "site"));

    HubSession::Options options;
    options.program = program;
    options.handsOver = true;
    options.site = place / "site";
    options.serverArguments = { "--hub-program", HubSession::hubProgram().getFullPathName() };
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const juce::String running { BuildInfo::version() };

    EXPECT_EQ (session.stateLine ("notice"), "none");
    ASSERT_TRUE (session.server().control ("hub-release", juce::JSON::parse ("{\"version\": \"" + running + "\"}")));
    EXPECT_EQ (noticeAfterRefresh (session), "none") << "the same version is no update";

    // A package without the Hub's folder: the download says what is missing and the
    // running program stays exactly as it was.
    const auto bytesBefore = Crypto::sha256HexOfFile (program);
    const auto flat = ZipFixtures::withTextEntries ({ "VORN AUDIO Hub" });
    ASSERT_TRUE (session.server().control ("hub-release", juce::JSON::parse ("{\"version\": \"99.0.9\", \"base64\": \"" + juce::Base64::toBase64 (flat.getData(), flat.getSize()) + "\"}")));
    EXPECT_EQ (noticeAfterRefresh (session), "VORN AUDIO Hub 99.0.9 is ready: it updates in a few seconds and opens again");
    ASSERT_TRUE (session.command ("click Update the Hub").startsWith ("clicked")) << session.report();
    EXPECT_TRUE (session.command ("wait status package 30").startsWith ("done waiting")) << session.report();
    EXPECT_EQ (session.stateLine ("status"), "VORN AUDIO Hub's package has no VORN AUDIO Hub  [error]");
    EXPECT_EQ (session.stateLine ("notice"), "VORN AUDIO Hub 99.0.9 is ready: it updates in a few seconds and opens again") << "offered again";
    EXPECT_EQ (Crypto::sha256HexOfFile (program), bytesBefore);
    EXPECT_TRUE (session.isStartedHubRunning());

    ASSERT_TRUE (session.server().control ("hub-release", juce::JSON::parse (R"({"version": "99.0.10"})")));
    EXPECT_EQ (noticeAfterRefresh (session), "VORN AUDIO Hub 99.0.10 is ready: it updates in a few seconds and opens again");
    const auto inodeBefore = inodeOf (program);
    ASSERT_TRUE (session.command ("click Update the Hub").startsWith ("clicked")) << session.report();

    // The old Hub quits once the new one is in place and starting.
    for (int i = 0; i < 600 && session.isStartedHubRunning(); ++i)
        juce::Thread::sleep (100);
    EXPECT_FALSE (session.isStartedHubRunning()) << session.report();
    EXPECT_NE (inodeOf (program), inodeBefore) << "a new file took the program's place";
    EXPECT_EQ (::access (program.getFullPathName().toRawUTF8(), X_OK), 0);
    EXPECT_TRUE (program.getSiblingFile ("VORN AUDIO Hub.old").existsAsFile() == false);

    // The new Hub answers on the same port, in the same test folder, started with --updated.
    EXPECT_TRUE (HubSession::waitForHubOn (session.getPort())) << session.hubLog();
    const auto lines = commandLinesOf (program);
    ASSERT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].endsWith (" --updated")) << lines[0];
    EXPECT_TRUE (lines[0].contains ("--test-folders " + session.testFolder().getFullPathName())) << lines[0];
}

TEST (EndToEndHubUpdate, ClosingTheHubDuringItsUpdateDownloadQuitsAtOnceAndChangesNothing)
{
    const TempFolder place;
    const auto program = place / "VORN AUDIO Hub/VORN AUDIO Hub";
    ASSERT_TRUE (copyHubTo (program));

    HubSession::Options options;
    options.program = program;
    options.serverArguments = { "--hub-program", HubSession::hubProgram().getFullPathName() };
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    const auto bytesBefore = Crypto::sha256HexOfFile (program);

    // A package that would take minutes to arrive.
    const juce::String packagePath = "/hub/packages/vorn-audio-hub-99.0.10.zip";
    ASSERT_TRUE (session.server().control ("hub-release", juce::JSON::parse (R"({"version": "99.0.10"})")));
    ASSERT_TRUE (session.server().control ("slow", juce::JSON::parse ("{\"path\": \"" + packagePath + "\", \"bytesPerSecond\": 100000}")));
    ASSERT_TRUE (noticeAfterRefresh (session).startsWith ("VORN AUDIO Hub 99.0.10 is ready")) << session.report();
    ASSERT_TRUE (session.command ("click Update the Hub").startsWith ("clicked")) << session.report();
    juce::int64 served = 0;
    for (int i = 0; i < 100 && served <= 0; ++i)
    {
        juce::Thread::sleep (100);
        if (const auto reply = session.server().controlReply ("served", juce::JSON::parse ("{\"path\": \"" + packagePath + "\"}")))
            served = (juce::int64) reply->getProperty ("bytes", 0);
    }
    ASSERT_GT (served, 0) << "the update downloads";

    const auto closing = juce::Time::getMillisecondCounter();
    EXPECT_EQ (session.command ("quit"), "quitting");
    for (int i = 0; i < 300 && session.isStartedHubRunning(); ++i)
        juce::Thread::sleep (50);
    EXPECT_FALSE (session.isStartedHubRunning());
    EXPECT_LT (juce::Time::getMillisecondCounter() - closing, 5000u) << "the download stops, not the Hub's closing waits for it";

    EXPECT_EQ (Crypto::sha256HexOfFile (program), bytesBefore) << "the running program stays";
    EXPECT_TRUE (commandLinesOf (program).isEmpty()) << "no new Hub started";
}
