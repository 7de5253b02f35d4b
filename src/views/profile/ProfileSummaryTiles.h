#pragma once

#include "views/profile/ProfileLayout.h"
#include "views/profile/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The head of "MY PLUGINS" on the profile page: its label and the four summary tiles,
    each a title, a large number and a line under it. */
class ProfileSummaryTiles final : public juce::Component
{
public:
    ProfileSummaryTiles();
    ~ProfileSummaryTiles() override;

    void setTiles (const std::array<ProfileRows::Tile, 4>& newTiles);
    const std::array<ProfileRows::Tile, 4>& getTiles() const noexcept { return tiles; }

    void setLayout (const ProfileLayout::TileParts& newLayout);

    void paint (juce::Graphics&) override;

private:
    std::array<ProfileRows::Tile, 4> tiles;
    ProfileLayout::TileParts layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileSummaryTiles)
};
