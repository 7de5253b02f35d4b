/*
 * Pins the exact wording of the texts shown before, during and after install and remove jobs. The
 * functions get all they need as arguments and the results are compared whole, so a changed comma,
 * plural or rounding fails here.
 */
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

// Begins with the full stop that ends the list of names, so it is appended directly to the last
// name or to "and 6 more".
const juce::String permission = ".\n\nThe system asks once for permission to change the plugin folder.";
}

TEST (JobTexts, TheInstallQuestionListsAtMostTwentyFourNames)
{
    EXPECT_EQ (JobTexts::installQuestion ({ "Corvale One" }, true), "Corvale One" + permission);
    EXPECT_EQ (JobTexts::installQuestion (pluginNames (24), true), pluginNames (24).joinIntoString (", ") + permission);
    // The first count past the limit: 25 names show 24 and leave 25 - 24 = 1 for the ending. With
    // exactly 24 there is no ending at all.
    EXPECT_EQ (JobTexts::installQuestion (pluginNames (25), true), pluginNames (24).joinIntoString (", ") + " and 1 more" + permission);
    EXPECT_EQ (JobTexts::installQuestion (pluginNames (30), true), pluginNames (24).joinIntoString (", ") + " and 6 more" + permission);
    EXPECT_EQ (JobTexts::installQuestion ({ "Corvale One" }, false), "Corvale One.") << "the user's own places need no permission";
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
    // An empty name makes the text count products instead. The last argument is how many of them
    // are the Studio: with 2 products and 1 Studio one plugin remains, so both hints appear, while
    // 1 and 1 leaves no plugin to rescan for. Removing the Studio alone needs no next step.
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

TEST (JobTexts, SizesSpaceRetriesAndTheDownloadLine)
{
    // Units step by 1024, which is why 1000 is still in bytes and 999,999 / 1024 gives 976.6 KB.
    // The time left is the remaining bytes over the speed: 788,000,000 / 38,000,000 is 20.7, shown
    // as 21 s, and 10,000,000,000 / 10,000,000 is 1,000 s, shown as 17 min. With neither a total
    // nor a speed, only the product count is left. The separators aren't ASCII, so those texts go
    // through CharPointer_UTF8, as a plain char string is expected to be ASCII.
    const std::pair<juce::String, juce::String> cases[] {
        { JobTexts::sizeText (0), "0 bytes" },
        { JobTexts::sizeText (999), "999 bytes" },
        { JobTexts::sizeText (1000), "1000 bytes" },
        { JobTexts::sizeText (9'500'000), "9.1 MB" },
        { JobTexts::sizeText (38'400'000), "36.6 MB" },
        { JobTexts::sizeText (999'999), "976.6 KB" },
        { JobTexts::sizeText (1'234'000'000), "1.1 GB" },
        { JobTexts::sizeText (300'000'000), "286.1 MB" },
        { JobTexts::notEnoughSpace ("/usr/local/lib/vst3", { "Penthal Hall" }, 1'200'000'000, 300'000'000),
          "Not enough space in /usr/local/lib/vst3: Penthal Hall needs 1.1 GB, 286.1 MB is free" },
        { JobTexts::notEnoughSpace ("/tmp", { "A", "B", "C" }, 5'000, 0), "Not enough space in /tmp: 3 products need 4.9 KB, 0 bytes is free" },
        { JobTexts::downloadingAgain ("Penthal Hall", 61, "the connection dropped", 2, 5),
          "Downloading Penthal Hall again from 61 %: the connection dropped (try 2 of 5)" },
        { JobTexts::downloadProgress (3, 7, 412'000'000, 1'200'000'000, 38'000'000.0),
          juce::String (juce::CharPointer_UTF8 ("Downloading 3 of 7 \xc2\xb7 392.9 MB of 1.1 GB \xc2\xb7 36.2 MB/s \xc2\xb7 about 21 s left")) },
        { JobTexts::downloadProgress (1, 2, 0, 0, 0.0), "Downloading 1 of 2" },
        { JobTexts::downloadProgress (1, 1, 0, 10'000'000'000, 10'000'000.0),
          juce::String (juce::CharPointer_UTF8 ("Downloading 1 of 1 \xc2\xb7 0 bytes of 9.3 GB \xc2\xb7 9.5 MB/s \xc2\xb7 about 17 min left")) },
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ (actual, expected);
}
