#include "install/JobTexts.h"

namespace JobTexts
{
juce::String installQuestion (const juce::StringArray& productNames)
{
    constexpr int listedAtMost = 24;

    juce::String message;
    if (productNames.size() > listedAtMost)
        message = productNames.joinIntoString (", ", 0, listedAtMost) + " and "
                + juce::String (productNames.size() - listedAtMost) + " more";
    else
        message = productNames.joinIntoString (", ");

    return message + ".\n\nThe system asks once for permission to change the plugin folder.";
}

juce::String removeQuestion (const juce::String& productName, bool isFree)
{
    return productName + " comes off this computer. "
         + (isFree ? "It's free" : "It stays yours, on your account")
         + ", so you can install it again any time.";
}

juce::String working (bool install, int productCount)
{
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
    if (appCount < productCount)
        text << ". Rescan plugins in your music software to see the change";
    return text;
}
}
