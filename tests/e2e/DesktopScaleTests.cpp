// The window on a high-resolution Linux desktop: a display whose X resources say Xft.dpi
// 192, as desktops set them at 200 %, gets the whole window drawn at scale 2.

#include "e2e/HubSession.h"
#include "support/OwnDisplay.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST (EndToEndDesktopScale, AtXftDpi192TheWholeWindowIsDrawnAtTwiceTheSize)
{
    TempFolder logs;
    OwnDisplay display ("2800x2000x24", "Xft.dpi:\t192\n", logs.get());
    ASSERT_TRUE (display.getName().isNotEmpty()) << "no virtual display could be started";
    ASSERT_TRUE (display.hasResources());

    HubSession::Options options;
    options.display = display.getName();
    HubSession session (options);
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (session.command ("wait status products 20").startsWith ("done waiting")) << session.report();
    juce::Thread::sleep (1500);  // the pictures arrive

    EXPECT_EQ (session.stateLine ("window"), "1240 x 880") << "the layout is the same, in logical pixels";
    const auto shot = session.command ("shot scale-two");
    EXPECT_TRUE (shot.contains ("(2480 x 1760)")) << shot << "\n" << session.hubLog();

    // Kept in the build folder for a look: text and pictures are drawn sharp at that size.
    const auto picture = juce::File (shot.fromFirstOccurrenceOf ("shot ", false, false).upToFirstOccurrenceOf ("  (", false, false));
    const auto kept = juce::File (VORN_TEST_BUILD_FOLDER).getChildFile ("test-shots/scale-two.png");
    kept.getParentDirectory().createDirectory();
    EXPECT_TRUE (picture.copyFileTo (kept)) << picture.getFullPathName();
}
