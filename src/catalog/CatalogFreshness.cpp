#include "catalog/CatalogFreshness.h"

#include "platform/OwnFiles.h"

#include <ctime>

namespace CatalogFreshness
{
namespace
{
    constexpr const char* fileName = "catalog-freshness.json";

    /** "1 Dec 2026", the UTC day the time falls on. */
    juce::String dayText (juce::Time when)
    {
        const auto seconds = (std::time_t) (when.toMilliseconds() / 1000);
        std::tm utc {};
        gmtime_r (&seconds, &utc);
        const char* const months[] { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        return juce::String (utc.tm_mday) + " " + months[utc.tm_mon] + " " + juce::String (utc.tm_year + 1900);
    }

    /** More than a day after `now`: further than any clock that is roughly right, in any
        time zone, could be behind the maker's. */
    bool isBeyondTomorrow (juce::Time time, juce::Time now)
    {
        return time > now + juce::RelativeTime::days (1);
    }

    juce::var load (const juce::File& dataFolder)
    {
        return OwnFiles::read (dataFolder.getChildFile (fileName)).object;
    }
}

Verdict judge (std::optional<juce::Time> issued, std::optional<juce::Time> expires,
               std::optional<juce::Time> newest, juce::Time now)
{
    Verdict verdict;
    // An undated catalog after a dated one counts as older: it could be any age.
    if (newest.has_value() && (! issued.has_value() || *issued < *newest))
    {
        verdict.refused = true;
        verdict.error = olderText;
        return verdict;
    }
    if (expires.has_value() && now > *expires)
        verdict.warning = "The catalog expired on " + dayText (*expires) + ": newer versions may be missing";
    return verdict;
}

std::optional<juce::Time> timeFrom (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Only what looks like a date with a time: the framework reads anything else as 1970.
    if (trimmed.length() < 10 || trimmed.length() > 40 || ! trimmed.containsOnly ("0123456789-:.TZ+"))
        return std::nullopt;
    const auto time = juce::Time::fromISO8601 (trimmed);
    if (time.toMilliseconds() <= 0)
        return std::nullopt;
    return time;
}

std::optional<juce::Time> newestAccepted (const juce::File& dataFolder, const juce::String& address, juce::Time now)
{
    const auto kept = timeFrom (load (dataFolder).getProperty (juce::Identifier (address.isNotEmpty() ? address : "-"), {}).toString());
    // One from beyond tomorrow was kept by an earlier Hub (or before the clock was put
    // right): holding to it would refuse every catalog until then.
    if (kept.has_value() && isBeyondTomorrow (*kept, now))
        return std::nullopt;
    return kept;
}

bool remember (const juce::File& dataFolder, const juce::String& address, juce::Time issued, juce::Time now)
{
    if (address.isEmpty())
        return false;
    // A catalog dated later than that is taken, but its date is not held against the next.
    if (isBeyondTomorrow (issued, now))
        return true;
    if (const auto kept = newestAccepted (dataFolder, address, now); kept.has_value() && *kept >= issued)
        return true;

    auto json = load (dataFolder);
    json.getDynamicObject()->setProperty (juce::Identifier (address), issued.toISO8601 (true));
    return OwnFiles::write (dataFolder.getChildFile (fileName), json);
}

void check (Catalog::Contents& contents, const juce::File& dataFolder, juce::Time now)
{
    if (contents.error.isNotEmpty() || ! contents.verified)
        return;

    const auto verdict = judge (contents.issued, contents.expires, newestAccepted (dataFolder, contents.source, now), now);
    if (verdict.refused)
    {
        Catalog::Contents refused;
        refused.source = contents.source;
        refused.error = verdict.error;
        contents = std::move (refused);
        return;
    }

    if (contents.issued.has_value())
        (void) remember (dataFolder, contents.source, *contents.issued, now);
    contents.warning = verdict.warning;
}
}
