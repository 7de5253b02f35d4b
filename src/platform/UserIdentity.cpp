#include "platform/UserIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <limits>
#include <vector>

namespace UserIdentity
{
std::optional<juce::uint32> parsePkexecUid (const juce::String& pkexecUidValue)
{
    const auto text = pkexecUidValue.trim();

    if (text.isEmpty() || text.length() > 10 || ! text.containsOnly ("0123456789"))
        return std::nullopt;

    const auto value = text.getLargeIntValue();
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

juce::File homeFolderOf (juce::uint32 userId)
{
    std::vector<char> buffer (16384);
    passwd record {};
    passwd* found = nullptr;

    if (::getpwuid_r ((uid_t) userId, &record, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr || ! juce::File::isAbsolutePath (found->pw_dir))
        return {};

    return juce::File (found->pw_dir);
}

bool isAdministrator()
{
    return ::geteuid() == 0;
}
}
