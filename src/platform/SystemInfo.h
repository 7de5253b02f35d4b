#pragma once

#include <juce_core/juce_core.h>

/** What the operating system says about this computer, for the profile page's
    "THIS COMPUTER" rows. */
namespace SystemInfo
{
/** The computer's name as the framework's system information reports it. */
juce::String computerName();

/** The system's own name for itself: the distribution's pretty name from os-release,
    or "Linux" when there is none. */
juce::String systemName();

/** The PRETTY_NAME of an os-release text (shell-style quoting undone), or "Linux"
    when the text has none or it is empty. */
juce::String systemNameFromOsRelease (const juce::String& osReleaseText);
}
