/*
 * Compares dotted version texts as numbers and decides from the result whether an installed
 * product has an update. compareVersions splits both texts into ranges that point into the
 * original strings, reads each range as a number and stops at the first difference.
 * updateAvailable builds on it, and offersUpdate narrows that answer.
 */
#include "local/Versions.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using Part = juce::int64;

/** One part, read like strtol: white space, an optional sign, then digits up to the
    first non-digit. Huge numbers saturate instead of overflowing. */
Part readPart (juce::String::CharPointerType text, juce::String::CharPointerType end)
{
    while (text != end && text.isWhitespace())
        ++text;

    bool isNegative = false;

    if (text != end && (*text == '-' || *text == '+'))
    {
        isNegative = *text == '-';
        ++text;
    }

    // Below this limit, value * 10 + 9 still fits in 64 bits. From the limit on, a further digit
    // sets the value to the limit itself.
    constexpr auto limit = std::numeric_limits<Part>::max() / 10 - 10;
    Part value = 0;

    for (; text != end && *text >= '0' && *text <= '9'; ++text)
        value = value < limit ? value * 10 + (Part) (*text - '0') : limit;

    return isNegative ? -value : value;
}

/** Splits at "." into [start, end) ranges without copying the text. */
std::vector<std::pair<juce::String::CharPointerType, juce::String::CharPointerType>> splitParts (const juce::String& version)
{
    std::vector<std::pair<juce::String::CharPointerType, juce::String::CharPointerType>> parts;
    auto start = version.getCharPointer();

    // The end of the text must close a part just as a dot does, so the loop tests for it inside:
    // "1." gives "1" and an empty part, and "" gives one empty part.
    for (auto position = start;; ++position)
    {
        if (position.isEmpty() || *position == '.')
        {
            parts.emplace_back (start, position);

            if (position.isEmpty())
                break;

            start = position + 1;
        }
    }

    return parts;
}
}

int compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsOfA = splitParts (a);
    const auto partsOfB = splitParts (b);
    const auto count = std::max (partsOfA.size(), partsOfB.size());

    for (size_t i = 0; i < count; ++i)
    {
        // The shorter version is padded with zeros: for "1.2" and "1.2.1" the third step compares
        // 0 with 1 and returns -1.
        const auto partOfA = i < partsOfA.size() ? readPart (partsOfA[i].first, partsOfA[i].second) : 0;
        const auto partOfB = i < partsOfB.size() ? readPart (partsOfB[i].first, partsOfB[i].second) : 0;

        if (partOfA != partOfB)
            return partOfA < partOfB ? -1 : 1;
    }

    return 0;
}

bool updateAvailable (const Catalog::Product& product, const InstalledProduct& installed)
{
    // An earlier name is enough by itself, whatever the versions say.
    return installed.present
        && (installed.underOldName || compareVersions (installed.version, product.version) < 0);
}

bool offersUpdate (const Catalog::Product& product, const InstalledProduct& installed)
{
    return updateAvailable (product, installed) && installed.keptAt.isEmpty();
}
