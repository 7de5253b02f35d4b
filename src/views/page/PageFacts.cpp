/*
 * Draws a table of label and value rows at places worked out beforehand by PageLayout; setRows
 * replaces the rows and triggers the repaint.
 */
#include "views/page/PageFacts.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"

PageFacts::PageFacts() = default;

PageFacts::~PageFacts() = default;

void PageFacts::setRows (std::vector<PageLayout::FactRow> newRows)
{
    rows = std::move (newRows);
    repaint();
}

void PageFacts::paint (juce::Graphics& g)
{
    for (const auto& fact : rows)
    {
        const auto row = fact.area;
        g.setColour (Palette::line);
        g.fillRect (row.withHeight (1.0f));

        // The label takes 40% of the row up to 124 pixels: 120 in a row 300 wide, but 124 rather
        // than 160 in one 400 wide.
        const auto labelWidth = juce::jmin (0.4f * row.getWidth(), 124.0f);
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.1f));
        g.drawText (fact.label.toUpperCase(), row.withWidth (labelWidth), juce::Justification::centredLeft, true);

        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (13.0f));
        g.drawFittedText (fact.value, row.withTrimmedLeft (labelWidth).toNearestInt(), juce::Justification::centredLeft,
                          1, 0.8f);
    }

    if (! rows.empty())
    {
        g.setColour (Palette::line);
        // This line lies just below the last row, in the extra pixel that PageLayout adds to the
        // table's height.
        g.fillRect (rows.back().area.withY (rows.back().area.getBottom()).withHeight (1.0f));
    }
}
