/*
 * Settles which user the process acts for, letting a well-formed PKEXEC_UID win over the process's
 * own real user id.
 */
#include "platform/UserIdentity.h"

#include <unistd.h>

#include <limits>

namespace UserIdentity
{
std::optional<juce::uint32> parsePkexecUid (const juce::String& pkexecUidValue)
{
    const auto text = pkexecUidValue.trim();

    if (text.isEmpty() || text.length() > 10 || ! text.containsOnly ("0123456789"))
        return std::nullopt;

    const auto value = text.getLargeIntValue();
    // Ten digits still reach past the range: 4294967296 would wrap to 0, root's id, in the cast
    // below, so it is refused here.
    if (value > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return std::nullopt;

    return (juce::uint32) value;
}

std::optional<juce::uint32> pkexecUserId()
{
    return parsePkexecUid (juce::SystemStats::getEnvironmentVariable ("PKEXEC_UID", {}));
}

juce::uint32 invokingUserId()
{
    if (const auto fromPkexec = pkexecUserId())
        return *fromPkexec;

    return (juce::uint32)::getuid();
}

bool isAdministrator()
{
    return ::geteuid() == 0;
}
}
