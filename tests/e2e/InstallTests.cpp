// Installing and removing for real, in the test folders, through the command port.

#include "e2e/HubSession.h"

#include <gtest/gtest.h>

TEST (EndToEndInstall, OneFreePluginArrivesAndLeavesAgain)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    auto reply = session.command ("click Install @ corvale-one");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << "\n" << session.state();
    reply = session.command ("wait installed corvale-one 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply;
    EXPECT_TRUE (reply.contains ("status: Installed Corvale One. Rescan plugins in your music software to see the change")) << reply;
    EXPECT_TRUE (reply.contains ("installed: 1 of 24")) << reply;

    const auto bundle = session.testFolder().getChildFile ("VST3/Corvale One.vst3");
    EXPECT_TRUE (bundle.getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile());
    const auto record = juce::JSON::parse (session.testFolder().getChildFile ("installed.json"));
    EXPECT_EQ (record.getProperty ("corvale-one", {}).getProperty ("bundle", {}).toString(), "Corvale One.vst3");
    EXPECT_FALSE (session.testFolder().getChildFile ("temp").exists()) << "the temp folder goes at the end of every job";
    EXPECT_TRUE (session.command ("list").contains ("corvale-one: [Remove]")) << session.command ("list");

    reply = session.command ("click Remove @ corvale-one");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply;
    // The question appears asynchronously, as a user would see it a moment later.
    for (int i = 0; i < 50 && ! session.command ("list").contains ("dialog:"); ++i)
        juce::Thread::sleep (100);
    reply = session.command ("click Remove @ dialog");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << "\n" << session.state();
    reply = session.command ("wait status Removed 60");
    EXPECT_TRUE (reply.contains ("status: Removed Corvale One")) << reply;
    EXPECT_TRUE (reply.contains ("installed: 0 of 24")) << reply;
    EXPECT_FALSE (bundle.exists());
}
