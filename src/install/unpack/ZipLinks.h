#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The rule for symbolic links in a package: each stays inside the bundle (the top folder)
    it lies in, and nothing is unpacked through one. A link that led elsewhere would be
    placed for every user by the administrator's step and then lead a host, or a later
    entry, to whatever the package chose. */
namespace ZipLinks
{
/** One entry of a zip, as far as the rule cares. */
struct Entry
{
    juce::String name;        // as the zip names it, for the message
    juce::StringArray parts;  // its path below the unpacked folder, "." and ".." resolved
    bool isLink = false;
    juce::String target;  // what a link holds
};

/** Empty when the entries keep the rule; otherwise the reason for the first that breaks it.
    A link's target is followed as the system would follow it, through the zip's other
    links, and must never go above the bundle's own folder (not even on the way back in);
    an absolute target, a link beside the bundles and a circle of links are refused. An
    entry (a folder too) whose path runs through a link's path is refused, whatever the
    order of the two in the zip. */
[[nodiscard]] juce::String check (const std::vector<Entry>& entries);
}
