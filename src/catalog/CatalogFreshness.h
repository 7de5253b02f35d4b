#pragma once

#include "catalog/CatalogModel.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Whether a validly signed catalog is new enough to trust: an old one served again (by a
    mirror, a stale cache or an attacker) would hold updates back without a word. The Hub
    remembers, per catalog address, the newest "issued" time it accepted, and refuses any
    catalog issued before it; one past its "expires" time still loads, with a warning. A
    time more than a day after this computer's clock is never held against later catalogs. */
namespace CatalogFreshness
{
/** What to do with a catalog: refuse it (with the error for the status line), or take it,
    possibly with a warning for the status line. */
struct Verdict
{
    bool refused = false;
    juce::String error;    // when refused
    juce::String warning;  // when taken but expired
};

/** The text of a refused catalog. */
inline const juce::String olderText { "This catalog is older than one this computer already had, so updates may be held back. Nothing was changed" };

/** The rule: an issued time older than the newest accepted one is refused; a catalog
    without one is taken only while no dated catalog was ever accepted from its address;
    one past its expiry is taken with "The catalog expired on 1 Dec 2026: newer versions
    may be missing". */
Verdict judge (std::optional<juce::Time> issued, std::optional<juce::Time> expires,
               std::optional<juce::Time> newestAccepted, juce::Time now);

/** A time as the catalog writes it (ISO 8601, UTC); nothing for any other text. */
std::optional<juce::Time> timeFrom (const juce::String& text);

/** The newest issued time accepted from `address`, as kept in the data folder; nothing
    when the time kept is more than a day after `now` (kept by an earlier version), which
    would otherwise refuse every catalog until then. */
std::optional<juce::Time> newestAccepted (const juce::File& dataFolder, const juce::String& address, juce::Time now);

/** Keeps `issued` as the newest accepted from `address` (never moving it back), unless it is
    more than a day after `now`: a catalog dated in the future (a wrong clock at the maker's
    or here) must not lock out the ones after it. */
bool remember (const juce::File& dataFolder, const juce::String& address, juce::Time issued, juce::Time now);

/** Applies the rule to a freshly loaded, signed catalog: a refused one becomes a failed load
    (no products, the error), an expired one gets its warning, and a dated one that is taken
    is remembered. An unsigned developer catalog or a failed load is left as it is. */
void check (Catalog::Contents& contents, const juce::File& dataFolder, juce::Time now);
}
