/*
 * Judges a zip's symbolic links from the entry list alone, without touching the disk. The links
 * are first gathered into a map from path to target, then each target is walked part by part
 * through that map, and last each entry's path is compared with the links' paths. The first broken
 * rule is returned as text, so a link that leads out is reported before an entry below a link.
 */
#include "install/unpack/ZipLinks.h"

#include <deque>
#include <map>

namespace ZipLinks
{
namespace
{
    /** As many links as the system follows for one path before it gives up. */
    constexpr int mostLinksFollowed = 40;

    enum class Walk
    {
        inside,
        outside,
        circle
    };

    /** Follows `target` from the folder `from` (path parts below the unpacked folder). */
    Walk follow (juce::StringArray from, const juce::String& target, const std::map<juce::String, juce::String>& links)
    {
        if (target.startsWithChar ('/'))
            return Walk::outside;

        const auto partsOf = [] (const juce::String& path) {
            const auto parts = juce::StringArray::fromTokens (path, "/", {});
            return std::deque<juce::String> (parts.begin(), parts.end());
        };
        auto ahead = partsOf (target);
        auto linksLeft = mostLinksFollowed;

        while (! ahead.empty())
        {
            const auto part = ahead.front();
            ahead.pop_front();

            if (part.isEmpty() || part == ".")
                continue;

            // From B/Contents, "../x" ends at B/x, but "../../B/x" is refused at its second "..",
            // although it would come back in.
            if (part == "..")
            {
                // The first part is the bundle: going above it leaves it.
                if (from.size() <= 1)
                    return Walk::outside;
                from.remove (from.size() - 1);
                continue;
            }

            from.add (part);
            const auto link = links.find (from.joinIntoString ("/"));
            if (link == links.end())
                continue;

            // The count covers the whole walk: forty links are followed and the next one ends it.
            // Without it, a pointing to b and b to a would keep the queue filled for good.
            if (--linksLeft < 0)
                return Walk::circle;
            if (link->second.startsWithChar ('/'))
                return Walk::outside;

            // A link's target counts from the folder holding the link, so the link's own name
            // comes off and its parts go before those still ahead. With B/a holding "c/d", "a/e"
            // walked from B becomes "c/d/e".
            from.remove (from.size() - 1);
            const auto inLink = partsOf (link->second);
            ahead.insert (ahead.begin(), inLink.begin(), inLink.end());
        }

        return Walk::inside;
    }

    /** True when `parts` lies below `folder` (both path parts). */
    bool liesBelow (const juce::StringArray& parts, const juce::StringArray& folder)
    {
        // Equal paths don't count, so a link isn't below itself. Whole parts are compared, so B/ab
        // isn't below B/a.
        if (parts.size() <= folder.size())
            return false;
        for (int i = 0; i < folder.size(); ++i)
            if (parts[i] != folder[i])
                return false;
        return true;
    }
}

juce::String check (const std::vector<Entry>& entries)
{
    std::vector<const Entry*> linkEntries;
    std::map<juce::String, juce::String> links;
    for (const auto& entry : entries)
        if (entry.isLink)
        {
            linkEntries.push_back (&entry);
            links[entry.parts.joinIntoString ("/")] = entry.target;
        }

    for (const auto* link : linkEntries)
    {
        // A link beside the bundles belongs to none.
        auto folder = link->parts;
        folder.remove (folder.size() - 1);
        const auto walk = folder.isEmpty() ? Walk::outside : follow (folder, link->target, links);
        if (walk == Walk::outside)
            return "The link " + link->name + " points outside its bundle";
        if (walk == Walk::circle)
            return "The link " + link->name + " goes round in a circle";
    }

    for (const auto& entry : entries)
        for (const auto* link : linkEntries)
            if (liesBelow (entry.parts, link->parts))
                return "The entry " + entry.name + " lies below the link " + link->name;

    return {};
}
}
