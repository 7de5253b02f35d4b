#include "install/JobTexts.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray pluginNames (int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add ("P" + juce::String (i));
    return names;
}

const juce::String permission = ".\n\nThe system asks once for permission to change the plugin folder.";
}

TEST (JobTexts, TheInstallQuestionListsAtMostTwentyFourNames)
{
    EXPECT_EQ (JobTexts::installQuestion ({ "Corvale One" }), "Corvale One" + permission);
    EXPECT_EQ (JobTexts::installQuestion (pluginNames (24)), pluginNames (24).joinIntoString (", ") + permission);
    EXPECT_EQ (JobTexts::installQuestion (pluginNames (25)), pluginNames (24).joinIntoString (", ") + " and 1 more" + permission);
    EXPECT_EQ (JobTexts::installQuestion (pluginNames (30)), pluginNames (24).joinIntoString (", ") + " and 6 more" + permission);
}

TEST (JobTexts, TheRemoveQuestionAndTheWorkingStatus)
{
    EXPECT_EQ (JobTexts::removeQuestion ("Marlow", true),
               "Marlow comes off this computer. It's free, so you can install it again any time.");
    EXPECT_EQ (JobTexts::removeQuestion ("Corvale Bass", false),
               "Corvale Bass comes off this computer. It stays yours, on your account, so you can install it again any time.");

    EXPECT_EQ (JobTexts::working (true, 1), "Installing 1 product...");
    EXPECT_EQ (JobTexts::working (true, 7), "Installing 7 products...");
    EXPECT_EQ (JobTexts::working (false, 3), "Removing...");
}

TEST (JobTexts, FinishedJobsNameTheProductOrCountThemAndSayWhatNext)
{
    const std::pair<juce::String, juce::String> cases[] {
        { JobTexts::finished (true, "Marlow", 1, 0), "Installed Marlow. Rescan plugins in your music software to see the change" },
        { JobTexts::finished (true, {}, 3, 0), "Installed 3 products. Rescan plugins in your music software to see the change" },
        { JobTexts::finished (true, "Elvarin Studio", 1, 1), "Installed Elvarin Studio. Studio is in the applications menu, or open it from here" },
        { JobTexts::finished (true, {}, 2, 1), "Installed 2 products. Studio is in the applications menu, or open it from here. "
                                               "Rescan plugins in your music software to see the change" },
        { JobTexts::finished (false, "Elvarin Studio", 1, 1), "Removed Elvarin Studio" },
        { JobTexts::finished (false, {}, 1, 0), "Removed 1 product. Rescan plugins in your music software to see the change" },
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ (actual, expected);
}
