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
    ASSERT_TRUE (program.getParentDirectory().createDirectory());
    ASSERT_TRUE (HubSession::hubProgram().copyFileTo (program));
    ASSERT_EQ (::chmod (program.getFullPathName().toRawUTF8(), 0755), 0);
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
