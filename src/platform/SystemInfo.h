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

/** A stable identifier of this computer for the AI service: a salted SHA-256 of the
    system's machine id (never the id itself), 64 hexadecimal digits. The same on every run
    and after the Hub is reinstalled; empty when no machine id can be read. */
juce::String deviceIdentifier();

/** The identifier deviceIdentifier gives for the contents of a machine-id file; empty when
    the text is not a machine id (32 hexadecimal digits around white space). */
juce::String deviceIdentifierFromMachineId (const juce::String& machineIdText);

/** The computer's host name as the system reports it; empty when it can't be read. */
juce::String hostName();
}
