#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Who this process runs as and on whose behalf. */
namespace UserIdentity
{
/** The user the administrator step works for: the number in PKEXEC_UID when it holds
    one (set by pkexec for the user who asked), otherwise the user running this process. */
juce::uint32 invokingUserId();

/** The user who asked pkexec to start this process, when PKEXEC_UID names one. */
std::optional<juce::uint32> pkexecUserId();

/** The user id that pkexec left in `pkexecUidValue`, if it is a plain decimal number. */
std::optional<juce::uint32> parsePkexecUid (const juce::String& pkexecUidValue);

/** True when the process runs with administrator rights (effective user id 0). */
bool isAdministrator();
}
