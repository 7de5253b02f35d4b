#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** For whom the Hub installs: everyone on this computer (the system folders, with the
    administrator's permission) or just this user (the user's own folders, no password). */
enum class InstallScope
{
    everyone,
    justMe
};

/** The word a stored choice uses: "everyone" or "just-me". */
juce::String wordFor (InstallScope scope);

/** The scope a stored word names; nothing for any other text. */
std::optional<InstallScope> scopeFromWord (const juce::String& word);

/** The user's choice kept in the data folder ("install-for.json"); everyone on this
    computer until the user chooses, and for a file that can't be read (which is set aside
    and reported, OwnFiles::read). */
InstallScope loadChosenScope (const juce::File& dataFolder);

/** Keeps the choice for the next start; false when it couldn't be written. */
bool saveChosenScope (const juce::File& dataFolder, InstallScope scope);
