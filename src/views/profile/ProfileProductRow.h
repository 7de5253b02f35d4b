#pragma once

#include "views/grid/ClickableCard.h"
#include "views/profile/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One product in the profile page's list: its icon, name, status line and badge on a
    rounded row that lights up under the mouse. A click anywhere on it raises `onOpen`. */
class ProfileProductRow final : public ClickableCard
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

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;

private:
    ProfileRows::ProductEntry entry;
    const juce::Drawable* icon = nullptr;
    juce::Rectangle<float> area;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileProductRow)
};
