#include "hub/Notices.h"

#include "hub/HubFixture.h"

#include <gtest/gtest.h>

TEST (Notices, AFlashShowsAndSaysItsTextUntilItsTimeIsUp)
{
    HubModel model;
    Notices notices (model);

    notices.flash ("First", juce::Colours::red, { { "Do it", [] {} } }, 40);
    EXPECT_EQ (model.getNotice().message, "First");
    EXPECT_EQ (model.getNotice().actions.size(), 1u);
    EXPECT_EQ (model.getStatusLine().text, "First");
    EXPECT_FALSE (model.getStatusLine().isError);

    // A newer flash keeps its own time: the first one's end doesn't take it away.
    notices.flash ("Second", juce::Colours::blue, {}, 400);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    EXPECT_EQ (model.getNotice().message, "Second");

    EXPECT_TRUE (HubFixture::pumpUntil ([&] { return ! model.getNotice().isVisible(); }));
    EXPECT_EQ (model.getStatusLine().text, "Second") << "the status line keeps the words";
}

TEST (Notices, ATimerThatOutlivesItsNoticesDoesNothing)
{
    HubModel model;
    {
        Notices notices (model);
        notices.flash ("Gone soon", juce::Colours::red, {}, 20);
        notices.clearFlash();
        EXPECT_FALSE (model.getNotice().isVisible());
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (80);
    EXPECT_FALSE (model.getNotice().isVisible());
}

TEST (Notices, AFlashShowsWithItsButtonsOverADownloadingJobThenTheJobReturns)
{
    HubModel model;
    Notices notices (model);
    HubModel::Job job;
    job.isWorking = true;
    job.summary = "Downloading 1 of 2";
    job.canCancel = true;
    model.setJob (job);
    notices.update();
    ASSERT_EQ (model.getNotice().message, "Downloading 1 of 2");

    notices.flash ("Studio is already open: it's in front now", juce::Colours::green, { { "Sign in", [] {} } }, 60);
    job.summary = "Downloading 2 of 2";
    model.setJob (job);
    notices.update();  // the job moves on while the flash has its time
    EXPECT_EQ (model.getNotice().message, "Studio is already open: it's in front now");
    EXPECT_EQ (model.getNotice().actions.size(), 1u);

    EXPECT_TRUE (HubFixture::pumpUntil ([&] { return model.getNotice().message == "Downloading 2 of 2"; }));
    EXPECT_EQ (model.getNotice().actions.size(), 1u) << "the job's Cancel";
}
