#include "views/profile/ProfileComputerSection.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileDrawing.h"

ProfileComputerSection::ProfileComputerSection() = default;

ProfileComputerSection::~ProfileComputerSection() = default;

void ProfileComputerSection::setRows (std::vector<ProfileRows::InfoRow> newRows)
{
    rows = std::move (newRows);
    repaint();
}

void ProfileComputerSection::fillLayoutInput (ProfileLayout::Input& input) const
{
    input.infoRowCount = (int) rows.size();
}

void ProfileComputerSection::setLayout (const ProfileLayout::ComputerParts& newLayout)
{
    layout = newLayout;
    repaint();
}

void ProfileComputerSection::paint (juce::Graphics& g)
{
    ProfileDrawing::sectionLabel (g, "THIS COMPUTER", layout.label);

    for (size_t i = 0; i < rows.size() && i < layout.rows.size(); ++i)
    {
        const auto row = layout.rows[i];
        const auto labelWidth = juce::jmin (118.0f, row.getWidth() * 0.4f);

        g.setColour (Palette::line);
        g.fillRect (row.withTop (row.getBottom() - 1.0f));

        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (12.0f, Fonts::plain, 0.0f));
        g.drawText (rows[i].label, row.withWidth (labelWidth), juce::Justification::centredLeft, true);

        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (12.5f, Fonts::plain, 0.0f));
        g.drawFittedText (rows[i].value, row.withTrimmedLeft (labelWidth + 8.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.8f);
    }
}
