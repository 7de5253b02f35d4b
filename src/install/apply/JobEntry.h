#pragma once

#include <juce_core/juce_core.h>

/** One change the apply step makes: one product installed or removed. A plain value that
    the worker builds from a catalog product and the apply step reads back from the job file. */
struct JobEntry
{
    juce::String action;         // "install" or "remove" (anything but "install" removes)
    juce::String product;        // key in installed.json and in the app marker
    juce::String version;        // recorded on install
    juce::String bundle;         // bundle folder in the VST3 folder; empty for an app
    juce::String app;            // folder in the apps folder; non-empty makes this an app entry
    juce::String exe;            // program inside the app folder that the menu launcher starts
    juce::String from;           // absolute path of the unpacked bundle or app folder; empty for a removal
    juce::StringArray replaces;  // earlier bundle names taken away with this entry

    bool isAppEntry() const noexcept { return app.isNotEmpty(); }
    bool isInstall() const noexcept { return action == "install"; }

    bool operator== (const JobEntry& other) const
    {
        return action == other.action && product == other.product && version == other.version
            && bundle == other.bundle && app == other.app && exe == other.exe && from == other.from
            && replaces == other.replaces;
    }
    bool operator!= (const JobEntry& other) const { return ! operator== (other); }
};
