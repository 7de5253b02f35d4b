#pragma once

#include <juce_core/juce_core.h>

/** What the Hub says around a job: the questions before it and the status while it runs. */
namespace JobTexts
{
/** The install question's message: the names joined with ", " (the first 24 and
    " and N more" when there are 25 or more), then the sentence about the permission. */
juce::String installQuestion (const juce::StringArray& productNames);

/** The remove question's message for one product. */
juce::String removeQuestion (const juce::String& productName, bool isFree);

/** "Installing 1 product...", "Installing 3 products..." or "Removing...". */
juce::String working (bool install, int productCount);

/** What a job that succeeded says: "Installed " or "Removed ", then `label` (the one
    product's name) or the count of products, then where the Studio is when the job
    installed it (`appCount` app entries), then the advice to rescan when plugins changed. */
juce::String finished (bool install, const juce::String& label, int productCount, int appCount);
}
