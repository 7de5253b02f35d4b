#include "support/StudioHost.h"
#include "support/TempFolder.h"
#include "tools/ChildProgram.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

namespace
{
const juce::File xvfb ("/usr/bin/Xvfb");
const juce::File xwininfo ("/usr/bin/xwininfo");

/** A display number no other X server holds; tests running side by side start apart. */
int unusedDisplayNumber()
{
    // Starts between 100 and 599: process 1234 begins at 334 and counts up past numbers with a
    // lock file or socket.
    for (auto number = 100 + (int) (getpid() % 500);; ++number)
        if (! juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists()
            && ! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
            return number;
}

bool hasWindowNamed (const juce::String& display, const juce::String& title)
{
    juce::ChildProcess lister;
    // xwininfo prints titles in quotes, so including them matches the full title and not a part of
    // a longer one.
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
    // Waits up to about 10 seconds for the server's socket, since a program started earlier
    // couldn't connect.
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

    // These are expectations, not assertions, so both processes are still stopped when the window
    // never showed. The studio goes first, because losing its display could end it before the
    // signal does.
    EXPECT_TRUE (isShown);
    EXPECT_TRUE (ChildProgram::stop (studio, 5000)) << "quits on SIGTERM";
    ChildProgram::stop (server, 5000);
}

TEST (StandInStudio, AsAHostItLoadsTheFirstCopyOfEachPluginAndSaysWhyOthersDontLoad)
{
    const juce::File plugins (juce::String (VORN_TEST_BUILD_FOLDER) + "/plugins");
    TempFolder first, second;
    ASSERT_TRUE (plugins.getChildFile ("corvale-one-1.4.2/Corvale One.vst3").copyDirectoryTo (first / "Corvale One.vst3"));
    // The extra "Effects" level checks that the scan looks into subfolders.
    ASSERT_TRUE (plugins.getChildFile ("vey-delay-1.0.1/Vey Delay.vst3").copyDirectoryTo (first / "Effects/Vey Delay.vst3"));
    // Two different failures: here the library file exists but can't be loaded, while the next
    // bundle has no library file.
    first.write ("Not A Library.vst3/Contents/x86_64-linux/Not A Library.so", "text, not a program");
    ASSERT_TRUE ((first / "No Library.vst3/Contents/Resources").createDirectory());
    // A later folder's copy of a plugin already found is hidden by the first, as in hosts.
    ASSERT_TRUE (plugins.getChildFile ("corvale-one-1.5.0/Corvale One.vst3").copyDirectoryTo (second / "Corvale One.vst3"));

    auto scan = HostScan::of ({ first.get(), second.get() });
    // Folder order decides, not the version: 1.4.2 wins over the newer 1.5.0 in the second folder.
    EXPECT_EQ (scan.versions, (std::map<juce::String, juce::String> { { "Corvale One", "1.4.2" }, { "Vey Delay", "1.0.1" } })) << scan.output;
    EXPECT_TRUE (scan.failures["Not A Library.vst3"].startsWith ("Its library doesn't load: ")) << scan.output;
    EXPECT_EQ (scan.failures["No Library.vst3"], "It has no Contents/x86_64-linux/No Library.so") << scan.output;
    // The hidden second copy of Corvale One doesn't count as a failure.
    EXPECT_EQ (scan.failures.size(), 2u) << scan.output;

    const auto* found = scan.json.getProperty ("plugins", {}).getArray();
    ASSERT_NE (found, nullptr);
    for (const auto& plugin : *found)
    {
        EXPECT_EQ (plugin.getProperty ("vendor", {}).toString(), "VORN AUDIO");
        EXPECT_TRUE (plugin.getProperty ("bundle", {}).toString().startsWith (first.get().getFullPathName()));
    }
    EXPECT_EQ (scan.json.getProperty ("folders", {}).size(), 2);
}
