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
