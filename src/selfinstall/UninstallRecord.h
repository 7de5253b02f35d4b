#pragma once

#include "selfinstall/HubPlaces.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What the system's list of installed programs would hold about the Hub, kept in a small
    JSON file of the Hub's own: the ten values, written in this order. */
struct UninstallRecord
{
    juce::String displayName = "VORN AUDIO Hub";
    juce::String displayVersion;
    juce::String publisher = "VORN AUDIO";
    juce::String displayIcon;
    juce::String installLocation;
    juce::String uninstallString;
    juce::String urlInfoAbout;
    int noModify = 1;
    int noRepair = 1;
    juce::int64 estimatedSize = 0;

    /** The record of the Hub installed at `places`, in `version`, downloaded from
        `downloadPage`. */
    static UninstallRecord forInstall (const HubPlaces& places, const juce::String& version, const juce::String& downloadPage);

    /** A size in kilobytes (bytes / 1024, whole); 0 when the size is unknown (negative). */
    static juce::int64 estimatedSizeOf (juce::int64 bytes);

    /** The program's path in double quotes, with ", `, $ and \ escaped so that a shell
        reads it back as the one word it is, then " --uninstall-hub". */
    static juce::String uninstallStringFor (const juce::File& program);

    /** The multi-line JSON text of the file. */
    juce::String toJson() const;

    /** The record a file's text holds; nothing when it is not one. */
    static std::optional<UninstallRecord> fromJson (const juce::String& text);

    /** Writes the record to `file` in one step; false when that failed. */
    bool writeTo (const juce::File& file) const;

    /** Sets the version of the record in `file`, keeping the rest (a self-update does
        this). False when there is no record or it could not be written. */
    static bool setDisplayVersion (const juce::File& file, const juce::String& version);

    /** Removes the record, and its two folders when nothing else is in them. */
    static void remove (const juce::File& file);
};
