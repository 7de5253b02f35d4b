/*
 * Checks what opening the Studio tells the user and the model in four situations: not installed,
 * started, already running, and absent from the catalog. The program is a copy of `sleep` put
 * where the launcher looks, so a real process can be started and found without a real Studio.
 */
#include "hub/StudioLauncher.h"

#include "hub/HubFixture.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>

namespace
{
/** The fixture's Hub with a Studio launcher that counts the Studio as starting for 60 ms. */
struct StudioLauncherTest : ::testing::Test
{
    HubFixture hub;
    StudioLauncher launcher { hub.model, hub.notices, hub.settings.places.appsFolder, hub.settings.userPlaces.appsFolder, {}, 60 };

    // Without the catalog the model knows no Studio, and openStudio() would do nothing, as the
    // last test shows.
    void SetUp() override { hub.catalogFlow.load(); }

    /** Installs a program as the Studio: a copy of `sleep`, which runs until it is stopped. */
    juce::File installStudio() const
    {
        const auto program = hub.folder / "Apps/Elvarin Studio/elvarin-studio";
        program.getParentDirectory().createDirectory();
        // An EXPECT, because ASSERT macros return without a value and can't be used in a function
        // that returns one.
        EXPECT_TRUE (juce::File ("/bin/sleep").copyFileTo (program));
        program.setExecutePermission (true);
        return program;
    }
};
}

TEST_F (StudioLauncherTest, AStudioThatIsNotInstalledSaysSo)
{
    launcher.openStudio();
    EXPECT_EQ (hub.model.getStatusLine().text, "Studio didn't start: install it again from here");
    EXPECT_TRUE (hub.model.getStatusLine().isError);
    EXPECT_FALSE (hub.model.isStudioOpening());
}

TEST_F (StudioLauncherTest, AStartedStudioCountsAsStartingForAWhile)
{
    installStudio();
    launcher.openStudio();

    EXPECT_TRUE (hub.model.isStudioOpening());
    EXPECT_EQ (hub.notice().message, "Opening Studio...");
    EXPECT_FALSE (hub.model.getStatusLine().isError);
    EXPECT_TRUE (HubFixture::pumpUntil ([this] { return ! hub.model.isStudioOpening(); }));
}

TEST_F (StudioLauncherTest, ARunningStudioComesToTheFrontInsteadOfStartingAgain)
{
    const auto program = installStudio();
    // Runs the installed copy itself for 30 seconds, long enough to still be there when the
    // launcher looks for it.
    SpawnedProcess running ({ program.getFullPathName(), "30" }, hub.folder / "studio.log");
    ASSERT_TRUE (HubFixture::pumpUntil ([&] { return running.isRunning(); }));

    launcher.openStudio();
    EXPECT_EQ (hub.notice().message, "Studio is already open: it's in front now");
    EXPECT_EQ (hub.model.getStatusLine().text, "Studio is already open: it's in front now");
    EXPECT_FALSE (hub.model.isStudioOpening()) << "nothing was started";
}

TEST (StudioLauncher, ACatalogWithoutAStudioDoesNothing)
{
    HubModel model;
    Notices notices (model);
    StudioLauncher launcher (model, notices, juce::File ("/nonexistent"), juce::File ("/nonexistent"), {});
    launcher.openStudio();
    EXPECT_TRUE (model.getStatusLine().text.isEmpty());
    // Notices reach the model only with an update, so without this call the check below would pass
    // even if one had been posted.
    notices.updateNow();
    EXPECT_FALSE (model.getNotice().isVisible());
}
