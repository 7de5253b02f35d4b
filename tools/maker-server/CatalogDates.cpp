/*
 * Formats times and inserts them into catalog text. stamp() parses the JSON only to decide whether
 * to add keys, then splices them in after the first brace of the original bytes, so formatting and
 * key order survive.
 */
#include "CatalogDates.h"

#include <ctime>

namespace CatalogDates
{
juce::String isoText (juce::Time when)
{
    const auto seconds = (std::time_t) (when.toMilliseconds() / 1000);
    std::tm utc {};
    gmtime_r (&seconds, &utc);
    char text[32] {};
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string stamp (const std::string& catalog, const juce::String& issued, const juce::String& expires)
{
    const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (catalog.data(), (int) catalog.size()));
    auto* object = parsed.getDynamicObject();
    if (object == nullptr || object->hasProperty ("issued"))
        return catalog;

    const auto brace = catalog.find ('{');
    if (brace == std::string::npos)
        return catalog;

    juce::String keys;
    if (issued.isNotEmpty())
        keys << "\"issued\": " << juce::JSON::toString (issued) << ", ";
    if (expires.isNotEmpty())
        keys << "\"expires\": " << juce::JSON::toString (expires) << ", ";
    if (keys.isEmpty())
        return catalog;
    // An empty object has no key to follow, so the last comma and space must go: {} becomes
    // {"issued": "..."} and stays valid JSON.
    if (object->getProperties().isEmpty())
        keys = keys.dropLastCharacters (2);

    return catalog.substr (0, brace + 1) + keys.toStdString() + catalog.substr (brace + 1);
}
}
