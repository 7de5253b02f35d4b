#pragma once

#include "views/profile/ProfileLayout.h"
#include "views/profile/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** "THIS COMPUTER" on the profile page: its label and the rows of facts under it, each a
    grey label, the value beside it, and a hairline below. A row the user sets ("Install
    for") has buttons instead of a value, the chosen one highlighted. A value too long for
    its row (a deep folder) keeps both ends with an ellipsis between them, and its tooltip
    gives it whole. */
class ProfileComputerSection final : public juce::Component,
                                     public juce::TooltipClient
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
    void resized() override;
    juce::String getTooltip() override;

    /** The text a row's value is drawn with: whole, or shortened in the middle. */
    juce::String shownValue (size_t row) const;

    /** A choice row's button was clicked: its index among the row's choices. */
    std::function<void (int choice)> onChoose;

    /** The choice buttons, for tests and the command port. */
    int getNumChoiceButtons() const noexcept { return choiceButtons.size(); }
    juce::TextButton* getChoiceButton (int index) const noexcept { return choiceButtons[index]; }

    /** Where each choice button goes in a row's value area, given each text's width: side
        by side, 6 apart, each its text plus 24, all shrunk alike when they don't fit. */
    static std::vector<juce::Rectangle<int>> choiceAreas (juce::Rectangle<int> valueArea, const std::vector<float>& textWidths);

private:
    std::vector<ProfileRows::InfoRow> rows;
    ProfileLayout::ComputerParts layout;
    juce::OwnedArray<juce::TextButton> choiceButtons;
    int choiceRow = -1;

    static float labelWidthFor (juce::Rectangle<float> row) { return juce::jmin (118.0f, row.getWidth() * 0.4f); }
    static juce::Rectangle<float> valueAreaOf (juce::Rectangle<float> row) { return row.withTrimmedLeft (labelWidthFor (row) + 8.0f); }
    void placeChoiceButtons();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileComputerSection)
};
