#include "tools/ChildProgram.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
const juce::File xvfb ("/usr/bin/Xvfb");
const juce::File xwininfo ("/usr/bin/xwininfo");

/** A display number no other X server holds; tests running side by side start apart. */
int unusedDisplayNumber()
{
    for (auto number = 100 + (int) (getpid() % 500);; ++number)
        if (! juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists()
            && ! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
            return number;
}

bool hasWindowNamed (const juce::String& display, const juce::String& title)
{
    juce::ChildProcess lister;
    return lister.start ({ xwininfo.getFullPathName(), "-display", display, "-root", "-tree" })
        && lister.readAllProcessOutput().contains ("\"" + title + "\"");
}
}

TEST (StandInStudio, OpensItsWindowUnderXvfbAndQuitsOnSigterm)
{
    if (! xvfb.existsAsFile() || ! xwininfo.existsAsFile())
        GTEST_SKIP() << "needs Xvfb and xwininfo";

    const auto number = unusedDisplayNumber();
    const auto display = ":" + juce::String (number);
    const auto server = ChildProgram::start ({ xvfb.getFullPathName(), display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp" },
                                             {}, {}, true);
    ASSERT_GT (server, 0);

    const auto socket = juce::File ("/tmp/.X11-unix/X" + juce::String (number));
    for (int wait = 0; wait < 100 && ! socket.exists(); ++wait)
        juce::Thread::sleep (100);

    const auto studio = ChildProgram::start ({ juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("bin/elvarin-studio").getFullPathName() },
                                             { "DISPLAY" }, { "DISPLAY=" + display }, true);
    ASSERT_GT (studio, 0);

    bool isShown = false;
    for (int wait = 0; wait < 200 && ! isShown; ++wait)
    {
        isShown = hasWindowNamed (display, "Elvarin Studio");
        if (! isShown)
            juce::Thread::sleep (100);
    }

    EXPECT_TRUE (isShown);
    EXPECT_TRUE (ChildProgram::stop (studio, 5000)) << "quits on SIGTERM";
    ChildProgram::stop (server, 5000);
}
