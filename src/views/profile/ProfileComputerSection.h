#pragma once

#include "views/profile/ProfileLayout.h"
#include "views/profile/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** "THIS COMPUTER" on the profile page: its label and the rows of facts under it, each a
    grey label, the value beside it, and a hairline below. */
class ProfileComputerSection final : public juce::Component
{
public:
    ProfileComputerSection();
    ~ProfileComputerSection() override;

    void setRows (std::vector<ProfileRows::InfoRow> newRows);
    const std::vector<ProfileRows::InfoRow>& getRows() const noexcept { return rows; }

    /** Puts the row count into `input`. */
    void fillLayoutInput (ProfileLayout::Input& input) const;

    void setLayout (const ProfileLayout::ComputerParts& newLayout);

    void paint (juce::Graphics&) override;

private:
    std::vector<ProfileRows::InfoRow> rows;
    ProfileLayout::ComputerParts layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileComputerSection)
};
