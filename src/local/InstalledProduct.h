#pragma once

#include "local/InstallScope.h"

#include <juce_core/juce_core.h>

#include <map>

/** What the disk says about one catalog product. A plain value. */
struct InstalledProduct
{
    bool present = false;       // the product is on this computer
    bool underOldName = false;  // found under one of its earlier bundle names (`replaces`)
    juce::String version;       // installed version; empty when it cannot be read
    InstallScope scope = InstallScope::everyone;  // whose places hold the copy hosts load
    bool hidesAnother = false;  // a second copy lies in the other places, hidden by this one
    juce::String hiddenVersion; // that copy's version; empty when it cannot be read
    juce::String keptAt;        // the user went back to this version and keeps it; empty when not kept

    bool operator== (const InstalledProduct& other) const noexcept
    {
        return present == other.present && underOldName == other.underOldName && version == other.version
            && scope == other.scope && hidesAnother == other.hidesAnother && hiddenVersion == other.hiddenVersion
            && keptAt == other.keptAt;
    }
    bool operator!= (const InstalledProduct& other) const noexcept { return ! operator== (other); }
};

/** The installed map: product id to what is on this computer. A product without an entry
    counts as not present. Rebuilt from scratch by every scan, never edited in place. */
using InstalledMap = std::map<juce::String, InstalledProduct>;
