// The Studio: installed like any product, started from its card with the test arguments,
// and brought to the front (not started twice) when it already runs.

#include "e2e/HubSession.h"
#include "support/X11Probe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace
{
/** Waits for the stand-in Studio's record of how it was started. */
juce::var waitForLaunchRecord (const juce::File& file)
{
    for (int i = 0; i < 150; ++i)
    {
        if (file.existsAsFile())
            return juce::JSON::parse (file);
        juce::Thread::sleep (100);
    }
    return {};
}

/** Ends a Studio the test started; it outlives the Hub by design. */
struct StudioStopper
{
    int pid = 0;
    ~StudioStopper()
    {
        if (pid > 0)
            ::kill (pid, SIGTERM);
    }
};

int runningCopiesOf (const juce::File& program)
{
    juce::ChildProcess pidof;
    if (! pidof.start (juce::StringArray { "pgrep", "-c", "-x", program.getFileName().substring (0, 15) }))
        return -1;
    return pidof.readAllProcessOutput().trim().getIntValue();
}
}

TEST (EndToEndStudio, InstallsOpensAndComesToTheFrontInsteadOfStartingTwice)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    // The Studio comes from the shop, which hands it out to an account.
    ASSERT_TRUE (session.signUp ("ann@example.com").startsWith ("done waiting")) << session.report();

    auto reply = session.command ("click Install Studio @ studio");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    reply = session.command ("wait installed studio 60");
    ASSERT_TRUE (reply.startsWith ("done waiting")) << reply << session.report();
    EXPECT_TRUE (reply.contains (". Studio is in the applications menu, or open it from here")) << reply;

    const auto program = session.testFolder().getChildFile ("Apps/Elvarin Studio/elvarin-studio");
    ASSERT_TRUE (program.existsAsFile());
    EXPECT_EQ (::access (program.getFullPathName().toRawUTF8(), X_OK), 0) << "the program keeps its mode through download, unpacking and placing";
    EXPECT_FALSE (session.testFolder().getChildFile ("applications").exists()) << "no menu launcher in test mode";

    reply = session.command ("click Open Studio @ studio");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    const auto out = session.testFolder().getChildFile ("studio-out");
    const auto record = waitForLaunchRecord (out.getChildFile ("launch.json"));
    StudioStopper studio { (int) record.getProperty ("pid", 0) };
    ASSERT_GT (studio.pid, 0) << session.report();

    // Started with the next port and the output folder, each as one word.
    EXPECT_EQ ((int) record.getProperty ("port", 0), session.getPort() + 1);
    EXPECT_EQ (record.getProperty ("out", {}).toString(), out.getFullPathName());
    const auto* argv = record.getProperty ("argv", {}).getArray();
    ASSERT_NE (argv, nullptr);
    EXPECT_EQ (argv->size(), 5);
    EXPECT_EQ (argv->getFirst().toString(), program.getFullPathName());
    EXPECT_EQ ((*argv)[4].toString(), out.getFullPathName());

    const auto state = session.state();
    EXPECT_TRUE (state.contains ("notice: Opening Studio...")) << state;
    EXPECT_TRUE (session.command ("list").contains ("Opening Studio...")) << session.command ("list");

    // The Studio shows its window; the user minimises it and asks for the Studio again.
    X11Probe display (HubSession::displayName());
    ASSERT_TRUE (display.isOpen());
    const auto window = display.waitForWindowOf (studio.pid);
    ASSERT_NE (window, 0ul) << "the stand-in Studio shows a window";
    // A window that has only just appeared may still be being placed; ask until it goes.
    for (int i = 0; i < 50 && ! display.isMinimised (window); ++i)
    {
        if (i % 10 == 0)
            display.minimise (window);
        juce::Thread::sleep (100);
    }
    ASSERT_TRUE (display.isMinimised (window));

    // The card says "Opening Studio..." for a while, so the page's button asks this time.
    ASSERT_TRUE (session.command ("open studio").startsWith ("opened")) << session.report();
    reply = session.command ("click Open Elvarin Studio @ page");
    ASSERT_TRUE (reply.startsWith ("clicked")) << reply << session.report();
    reply = session.command ("wait status already 10");
    EXPECT_TRUE (reply.contains ("status: Studio is already open: it's in front now")) << reply;

    for (int i = 0; i < 50 && (display.isMinimised (window) || display.activeWindow() != window); ++i)
        juce::Thread::sleep (100);
    EXPECT_FALSE (display.isMinimised (window)) << "the minimised window is restored";
    EXPECT_EQ (display.activeWindow(), window) << "and it is the active window";
    EXPECT_EQ (runningCopiesOf (program), 1) << "no second copy was started";
    EXPECT_EQ ((int) juce::JSON::parse (out.getChildFile ("launch.json")).getProperty ("pid", 0), studio.pid);
}

TEST (EndToEndStudio, OpeningAStudioThatIsNotThereSaysSo)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    // The Studio comes from the shop, which hands it out to an account.
    ASSERT_TRUE (session.signUp ("ann@example.com").startsWith ("done waiting")) << session.report();

    // Installed, then its program goes missing behind the Hub's back.
    ASSERT_TRUE (session.command ("click Install Studio @ studio").startsWith ("clicked"));
    ASSERT_TRUE (session.command ("wait installed studio 60").startsWith ("done waiting")) << session.report();
    ASSERT_TRUE (session.testFolder().getChildFile ("Apps/Elvarin Studio/elvarin-studio").deleteFile());

    ASSERT_TRUE (session.command ("click Open Studio @ studio").startsWith ("clicked")) << session.report();
    const auto reply = session.command ("wait status start 10");
    EXPECT_TRUE (reply.contains ("status: Studio didn't start: install it again from here")) << reply;
    EXPECT_FALSE (session.testFolder().getChildFile ("studio-out").exists());
}
