/*
 * Builds the sentences shown around a job from plain values, keeping no state, so the functions
 * can be called in any order. Optional parts are appended one by one, each bringing its own
 * leading separator, so leaving one out never leaves stray punctuation. Byte counts in the space
 * and progress texts go through sizeText(), which keeps their form alike.
 */
#include "install/JobTexts.h"

#include <cmath>
#include <iterator>

namespace JobTexts
{
juce::String installQuestion (const juce::StringArray& productNames, bool asksPermission)
{
    constexpr int listedAtMost = 24;

    juce::String message;
    // With 25 names, 24 are listed and " and 1 more" follows; with exactly 24, all are listed and
    // nothing is added.
    if (productNames.size() > listedAtMost)
        message = productNames.joinIntoString (", ", 0, listedAtMost) + " and "
                + juce::String (productNames.size() - listedAtMost) + " more";
    else
        message = productNames.joinIntoString (", ");

    // Only changes for everyone need the administrator: the user's own folders need no password.
    return message + (asksPermission ? ".\n\nThe system asks once for permission to change the plugin folder." : ".");
}

juce::String removeQuestion (const juce::String& productName, bool isFree)
{
    return productName + " comes off this computer. "
         + (isFree ? "It's free" : "It stays yours, on your account")
         + ", so you can install it again any time.";
}

juce::String working (bool install, int productCount)
{
    // Removal returns before the count is looked at, so `productCount` matters only when
    // installing.
    if (! install)
        return "Removing...";
    return "Installing " + juce::String (productCount) + (productCount == 1 ? " product..." : " products...");
}

juce::String finished (bool install, const juce::String& label, int productCount, int appCount)
{
    auto text = (install ? "Installed " : "Removed ")
              + (label.isNotEmpty() ? label : juce::String (productCount) + (productCount == 1 ? " product" : " products"));
    if (install && appCount > 0)
        text << ". Studio is in the applications menu, or open it from here";
    // Fewer apps than products means at least one product isn't an app: 3 products with 1 app get
    // the advice, a single app doesn't. This holds for removals too.
    if (appCount < productCount)
        text << ". Rescan plugins in your music software to see the change";
    return text;
}

juce::String sizeText (juce::int64 bytes)
{
    // A negative count is shown as zero bytes.
    return juce::File::descriptionOfSizeInBytes (juce::jmax ((juce::int64) 0, bytes));
}

juce::String notEnoughSpace (const juce::String& folder, const juce::StringArray& names, juce::int64 needed, juce::int64 free)
{
    const auto what = names.size() == 1 ? names[0] + " needs " : juce::String (names.size()) + " products need ";
    return "Not enough space in " + folder + ": " + what + sizeText (needed) + ", " + sizeText (free) + " is free";
}

juce::String downloadingAgain (const juce::String& productName, int percentKept, const juce::String& reason,
                               int tryNumber, int tries)
{
    return "Downloading " + productName + " again from " + juce::String (percentKept) + " %: " + reason
         + " (try " + juce::String (tryNumber) + " of " + juce::String (tries) + ")";
}

juce::String downloadProgress (int productNumber, int productCount, juce::int64 doneBytes, juce::int64 totalBytes,
                               double bytesPerSecond)
{
    // The middle dot is spelled out as UTF-8 bytes and wrapped, because a plain char literal
    // handed to juce::String is expected to be ASCII.
    const juce::String separator (juce::CharPointer_UTF8 (" \xc2\xb7 "));
    auto text = "Downloading " + juce::String (productNumber) + " of " + juce::String (productCount);
    if (totalBytes > 0)
        text << separator << sizeText (doneBytes) << " of " << sizeText (totalBytes);
    if (bytesPerSecond > 0.0)
    {
        text << separator << sizeText ((juce::int64) bytesPerSecond) << "/s";
        // Without this check an unknown total, or one already reached, would give a zero or
        // negative time left.
        if (totalBytes > doneBytes)
        {
            const auto secondsLeft = (double) (totalBytes - doneBytes) / bytesPerSecond;
            // Below 90 seconds the time is in seconds and at least 1, so 0.3 shows as "1 s". From
            // there it is in rounded minutes: 100 seconds is 1.67, shown as "2 min".
            text << separator << "about " << (secondsLeft < 90.0 ? juce::String (juce::jmax (1, juce::roundToInt (secondsLeft))) + " s"
                                                                 : juce::String (juce::roundToInt (secondsLeft / 60.0)) + " min")
                 << " left";
        }
    }
    return text;
}
}
