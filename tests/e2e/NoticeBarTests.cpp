// What the notice bar shows while a job downloads: a timed notice has its time and its
// buttons, then the job's progress comes back.

#include "e2e/HubSession.h"
#include "support/JsonObject.h"

#include <gtest/gtest.h>

namespace
{
/** Polls the state report until `line` holds `text` (or, with `holds` false, doesn't). */
juce::String waitForLine (const HubSession& session, const juce::String& line, const juce::String& text, int seconds, bool holds = true)
{
    juce::String value;
    for (int i = 0; i < seconds * 10; ++i)
    {
        value = session.stateLine (line);
        if (value.contains (text) == holds)
            break;
        juce::Thread::sleep (100);
    }
    return value;
}
}

TEST (EndToEndNoticeBar, AFlashKeepsItsTimeAndButtonsWhileAJobDownloads)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    // Slow enough that the download outlasts the flash.
    ASSERT_TRUE (session.server().control ("slow", jsonObject ({ { "path", "/hub/packages/corvale-one-1.4.2.zip" }, { "bytesPerSecond", 60'000 } })));
    ASSERT_TRUE (session.command ("click Install @ corvale-one").startsWith ("clicked")) << session.report();
    ASSERT_TRUE (waitForLine (session, "notice", "Downloading", 20).startsWith ("Downloading")) << session.report();

    // A product for testers explains itself to a guest, with a Sign in button, over the progress.
    const auto reply = session.command ("click Soon @ sable-strings");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.command ("list");
    juce::Thread::sleep (1500);  // several progress updates later
    const auto flash = session.stateLine ("notice");
    EXPECT_FALSE (flash.startsWith ("Downloading")) << session.report();
    EXPECT_EQ (flash, session.stateLine ("status")) << "the flash says its words in the status line too";
    EXPECT_TRUE (session.command ("list").contains ("notice: [Sign in]")) << session.command ("list");
    EXPECT_EQ (session.stateLine ("working"), "installing or removing");

    // Its time up, the job's progress and Cancel are back.
    EXPECT_TRUE (waitForLine (session, "notice", "Downloading", 30).startsWith ("Downloading")) << session.report();
    EXPECT_TRUE (session.command ("list").contains ("notice: [Cancel]")) << session.command ("list");
    ASSERT_TRUE (session.command ("click Cancel @ notice").startsWith ("clicked")) << session.report();
}
