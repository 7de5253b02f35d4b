#pragma once

#include <juce_core/juce_core.h>

/** What the Hub says around a job: the questions before it and the status while it runs. */
namespace JobTexts
{
/** The install question's message: the names joined with ", " (the first 24 and
    " and N more" when there are 25 or more), then, when the job changes places for
    everyone, the sentence about the system's permission. */
juce::String installQuestion (const juce::StringArray& productNames, bool asksPermission);

/** The remove question's message for one product. */
juce::String removeQuestion (const juce::String& productName, bool isFree);

/** "Installing 1 product...", "Installing 3 products..." or "Removing...". */
juce::String working (bool install, int productCount);

/** What a job that succeeded says: "Installed " or "Removed ", then `label` (the one
    product's name) or the count of products, then where the Studio is when the job
    installed it (`appCount` app entries), then the advice to rescan when plugins changed. */
juce::String finished (bool install, const juce::String& label, int productCount, int appCount);

/** A byte count in the framework's short form, as the product page's "Download" fact
    writes it, so one size reads the same everywhere: "512 bytes", "37.5 KB", "1.1 GB"
    (powers of 1024, one decimal). */
juce::String sizeText (juce::int64 bytes);

/** "Not enough space in FOLDER: NAME needs 1.2 GB, 300 MB is free", or "N products need"
    for more than one name. */
juce::String notEnoughSpace (const juce::String& folder, const juce::StringArray& names, juce::int64 needed, juce::int64 free);

/** "Downloading NAME again from 61 %: REASON (try 2 of 5)". */
juce::String downloadingAgain (const juce::String& productName, int percentKept, const juce::String& reason,
                               int tryNumber, int tries);

/** What a job says when the system can't start a thread it needs. */
inline const juce::String noThreadLeft { "The system couldn't start another thread for the Hub. Close some programs and try again" };

/** The status line while another Hub holds a product's work folder: "Waiting for another
    VORN AUDIO Hub to finish with NAME...". */
juce::String waitingForAnotherHub (const juce::String& productName);

/** What a job stopped by the user says. */
inline const juce::String cancelled { "Cancelled: nothing was changed" };

/** A job stopped by the Hub closing. */
inline const juce::String closing { "The Hub is closing" };

/** The notice bar's line while a job downloads: "Downloading 3 of 7 · 412 MB of 1.2 GB
    · 38 MB/s · about 20 s left". The speed and time appear once they are known
    (`bytesPerSecond` above 0); the byte counts once the total is (`totalBytes` above 0). */
juce::String downloadProgress (int productNumber, int productCount, juce::int64 doneBytes, juce::int64 totalBytes,
                               double bytesPerSecond);
}
