#pragma once

#include "views/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One product in the profile page's list: its icon, name, status line and badge on a
    rounded row that lights up under the mouse. A click anywhere on it raises `onClick`. */
class ProfileProductRow final : public juce::Component
{
public:
    /** @param icon  the product's icon, kept by the page for as long as the row lives; may be null */
    ProfileProductRow (const ProfileRows::ProductEntry& entry, const juce::Drawable* icon);
    ~ProfileProductRow() override;

    /** New contents for the same product (its status or install state changed). */
    void setEntry (const ProfileRows::ProductEntry& newEntry, const juce::Drawable* newIcon);
    const ProfileRows::ProductEntry& getEntry() const noexcept { return entry; }

    /** Places the row on an area of its parent that may fall between pixels: the row takes
        the whole pixels around the area, draws exactly on it and answers the mouse only there. */
    void setArea (juce::Rectangle<float> areaInParent);

    std::function<void()> onClick;

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    ProfileRows::ProductEntry entry;
    const juce::Drawable* icon = nullptr;
    juce::Rectangle<float> area;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileProductRow)
};
