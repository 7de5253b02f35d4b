/*
 * Shows a table of facts about the computer, with a row of buttons in place of the value where the
 * user can choose. The texts come in through setRows and the rectangles through setLayout, on
 * separate calls, so painting and tooltips go only as far as the shorter of the two lists. Either
 * call places the buttons again. The page is expected to set the rows, read their count through
 * fillLayoutInput, and then hand back a layout made from it.
 */
#include "views/profile/ProfileComputerSection.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileDrawing.h"

#include <cmath>

ProfileComputerSection::ProfileComputerSection() = default;

ProfileComputerSection::~ProfileComputerSection() = default;

namespace
{
// The choice buttons' widths are measured in this font.
juce::Font choiceFont() { return Fonts::uiFont (12.0f, Fonts::bold, 0.0f); }
// Shortening and drawing a value share this font; with two different ones the shortened text could
// still overrun its row.
juce::Font valueFont() { return Fonts::uiFont (12.5f, Fonts::plain, 0.0f); }
}

void ProfileComputerSection::setRows (std::vector<ProfileRows::InfoRow> newRows)
{
    // Copied before the rows are replaced, since choiceRow indexes the old list. It is -1 while no
    // row has choices, which gives an empty list.
    const auto oldChoices = choiceRow >= 0 && choiceRow < (int) rows.size() ? rows[(size_t) choiceRow].choices : juce::StringArray();
    rows = std::move (newRows);

    choiceRow = -1;
    // Only the first row with choices gets buttons, because the loop ends as soon as choiceRow is
    // set.
    for (size_t i = 0; i < rows.size() && choiceRow < 0; ++i)
        if (! rows[i].choices.isEmpty())
            choiceRow = (int) i;
    const auto choices = choiceRow >= 0 ? rows[(size_t) choiceRow].choices : juce::StringArray();

    // The buttons stay while their texts do, so one under the mouse isn't swapped away.
    if (choices != oldChoices)
    {
        // The array owns its buttons, so clearing it deletes them.
        choiceButtons.clear();
        for (int i = 0; i < choices.size(); ++i)
        {
            auto* button = choiceButtons.add (new juce::TextButton (choices[i]));
            button->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
            // The index is captured by value. A click only reports it: the highlight moves when
            // setRows is called with a new chosen index.
            button->onClick = [this, i] {
                if (onChoose)
                    onChoose (i);
            };
            addAndMakeVisible (button);
        }
    }
    // Set without a notification, so showing the current choice doesn't run onClick. A chosen
    // index outside the choices leaves every button unlit.
    for (int i = 0; i < choiceButtons.size(); ++i)
        choiceButtons[i]->setToggleState (choiceRow >= 0 && rows[(size_t) choiceRow].chosen == i, juce::dontSendNotification);

    // Needed even when the buttons were kept, as their row may now have another index.
    placeChoiceButtons();
    repaint();
}

// Example: text widths 30.2 and 50 want 55 and 74, 129 in all. In a value area 111 wide, 105 is
// left after the gap, so they shrink to 44 and 60. Rounding down keeps the sum within the area,
// and buttons are never stretched to fill it.
std::vector<juce::Rectangle<int>> ProfileComputerSection::choiceAreas (juce::Rectangle<int> valueArea, const std::vector<float>& textWidths)
{
    constexpr int gap = 6;
    std::vector<int> wanted;
    int total = 0;
    for (auto width : textWidths)
    {
        wanted.push_back ((int) std::ceil (width) + 24);
        total += wanted.back();
    }
    const auto gaps = gap * juce::jmax (0, (int) wanted.size() - 1);
    const auto room = juce::jmax (0, valueArea.getWidth() - gaps);
    const auto shrink = total > room && total > 0 ? (double) room / (double) total : 1.0;

    std::vector<juce::Rectangle<int>> areas;
    auto x = valueArea.getX();
    for (auto width : wanted)
    {
        const auto fitted = (int) std::floor (width * shrink);
        areas.push_back ({ x, valueArea.getY(), fitted, valueArea.getHeight() });
        x += fitted + gap;
    }
    return areas;
}

void ProfileComputerSection::placeChoiceButtons()
{
    // Rows can arrive before a layout that has a place for them. Empty bounds keep the buttons
    // from showing at a stale position meanwhile.
    if (choiceRow < 0 || (size_t) choiceRow >= layout.rows.size())
    {
        for (auto* button : choiceButtons)
            button->setBounds ({});
        return;
    }

    const auto row = layout.rows[(size_t) choiceRow];
    // The 4 pixels off the top and bottom keep the buttons clear of the hairline. Component bounds
    // are whole numbers, hence the rounding.
    const auto valueArea = valueAreaOf (row).reduced (0.0f, 4.0f).toNearestInt();
    std::vector<float> widths;
    for (auto* button : choiceButtons)
        widths.push_back (Fonts::textWidth (button->getButtonText(), choiceFont()));
    const auto areas = choiceAreas (valueArea, widths);
    for (int i = 0; i < choiceButtons.size(); ++i)
        choiceButtons[i]->setBounds (areas[(size_t) i]);
}

void ProfileComputerSection::resized()
{
    placeChoiceButtons();
}

void ProfileComputerSection::fillLayoutInput (ProfileLayout::Input& input) const
{
    input.infoRowCount = (int) rows.size();
}

void ProfileComputerSection::setLayout (const ProfileLayout::ComputerParts& newLayout)
{
    layout = newLayout;
    // Called directly because resized() doesn't run when only the parts moved and the section kept
    // its size.
    placeChoiceButtons();
    repaint();
}

void ProfileComputerSection::paint (juce::Graphics& g)
{
    ProfileDrawing::sectionLabel (g, "THIS COMPUTER", layout.label);

    for (size_t i = 0; i < rows.size() && i < layout.rows.size(); ++i)
    {
        const auto row = layout.rows[i];
        // The label takes 40% of the row, at most 118: a row 250 wide gives it 100 and starts the
        // value at 108, one 300 wide gives 118 and 126.
        const auto labelWidth = labelWidthFor (row);

        g.setColour (Palette::line);
        g.fillRect (row.withTop (row.getBottom() - 1.0f));

        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (12.0f, Fonts::plain, 0.0f));
        g.drawText (rows[i].label, row.withWidth (labelWidth), juce::Justification::centredLeft, true);

        if (! rows[i].choices.isEmpty())
            continue;  // its buttons show the value

        g.setColour (Palette::ink);
        g.setFont (valueFont());
        // No ellipsis from drawText, as shownValue has already shortened the text to this width.
        g.drawText (shownValue (i), valueAreaOf (row), juce::Justification::centredLeft, false);
    }
}

juce::String ProfileComputerSection::shownValue (size_t row) const
{
    if (row >= rows.size() || row >= layout.rows.size())
        return {};
    return Fonts::elideMiddle (rows[row].value, valueFont(), valueAreaOf (layout.rows[row]).getWidth());
}

juce::String ProfileComputerSection::getTooltip()
{
    const auto mouse = getMouseXYRelative().toFloat();
    // A tooltip appears only where the drawn text differs from the full value, so short values and
    // choice rows have none.
    for (size_t i = 0; i < rows.size() && i < layout.rows.size(); ++i)
        if (layout.rows[i].contains (mouse) && rows[i].choices.isEmpty() && shownValue (i) != rows[i].value)
            return rows[i].value;
    return {};
}
