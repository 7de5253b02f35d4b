// Two Hubs open at once on the same folders, as a user who opens the Hub twice has them:
// neither removes what the other's job still uses.

#include "e2e/HubSession.h"
#include "support/JsonObject.h"

#include <gtest/gtest.h>

namespace
{
const juce::String packagePath = "/hub/packages/corvale-one-1.4.2.zip";
}

TEST (EndToEndTwoHubs, ASecondHubOnTheSameFoldersLeavesTheFirstOnesJobAlone)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    // The first Hub's download lasts long enough for a second Hub to start, install
    // something of its own and quit meanwhile.
    const auto size = MakerServerProcess::demoSiteFolder().getChildFile (packagePath.substring (1)).getSize();
    ASSERT_GT (size, 1'000'000);
    ASSERT_TRUE (session.server().control ("slow", jsonObject ({ { "path", packagePath }, { "bytesPerSecond", size / 20 } })));
    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();
    const auto arriving = session.testFolder().getChildFile ("temp/corvale-one/package.zip");
    for (int i = 0; i < 200 && arriving.getSize() == 0; ++i)
        juce::Thread::sleep (50);
    ASSERT_GT (arriving.getSize(), 0) << "the first Hub downloads: " << session.report();

    // The second Hub's start-up clean-up and the clean-up after its own job.
    const auto secondPort = HubSession::freePort();
    juce::StringPairArray environment;
    environment.set ("DISPLAY", HubSession::displayName());
    const auto secondLog = session.testFolder().getChildFile ("second-hub.log");
    SpawnedProcess second (session.hubWords (HubSession::hubProgram(), secondPort), secondLog, environment);
    ASSERT_TRUE (HubSession::waitForHubOn (secondPort)) << secondLog.loadFileAsString();
    ASSERT_TRUE (HubSession::commandOn (secondPort, "click Install @ vey-delay").startsWith ("clicked"));
    const auto secondReply = HubSession::commandOn (secondPort, "wait installed vey-delay 60");
    ASSERT_TRUE (secondReply.startsWith ("done waiting")) << secondReply;
    EXPECT_TRUE (secondReply.contains ("\nstatus: Installed Vey Delay.")) << secondReply;
    EXPECT_TRUE (HubSession::quitHubOn (secondPort));
    EXPECT_TRUE (session.stateLine ("notice").startsWith ("Downloading 1 of 1")) << "the first Hub still downloads: " << session.report();

    const auto reply = session.command ("wait installed corvale-one 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains ("\nstatus: Installed Corvale One.")) << reply;
    EXPECT_TRUE (reply.contains ("vey-delay")) << "the second Hub's record stays: " << reply;
    EXPECT_FALSE (session.testFolder().getChildFile ("temp").exists()) << "the last Hub out leaves nothing behind";
}
