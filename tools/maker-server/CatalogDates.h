#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The "issued" and "expires" times the server writes into every catalog it signs, so a Hub
    can tell an old catalog served again from the newest one. */
namespace CatalogDates
{
/** A time as the catalog carries it: UTC, ISO 8601, whole seconds ("2026-12-14T14:26:41Z"). */
juce::String isoText (juce::Time when);

/** The catalog's bytes with "issued" and "expires" added as its first keys. The rest stays
    byte for byte as it was, so a test's catalog keeps its oddities. Bytes that aren't a JSON
    object, or that already say when they were issued, come back unchanged. Empty texts leave
    their key out. */
std::string stamp (const std::string& catalog, const juce::String& issued, const juce::String& expires);
}
