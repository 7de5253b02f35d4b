#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Every component of a type below `root`, at any depth, in the order a walk of the tree
    meets them: the way a script finds what is on screen. */
template <typename Type>
std::vector<Type*> findComponents (juce::Component& root)
{
    std::vector<Type*> found;
    for (auto* child : root.getChildren())
    {
        if (auto* match = dynamic_cast<Type*> (child))
            found.push_back (match);
        const auto below = findComponents<Type> (*child);
        found.insert (found.end(), below.begin(), below.end());
    }
    return found;
}
