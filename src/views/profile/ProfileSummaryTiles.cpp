/*
 * Paints the "MY PLUGINS" label and the four summary tiles under it. The texts arrive through
 * `setTiles` and the rectangles through `setLayout`; either may change alone, so both ask for a
 * repaint. `paint` pairs them by index, which means the order of the tiles is also their order on
 * the page.
 */
#include "views/profile/ProfileSummaryTiles.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileDrawing.h"

ProfileSummaryTiles::ProfileSummaryTiles() = default;

ProfileSummaryTiles::~ProfileSummaryTiles() = default;

void ProfileSummaryTiles::setTiles (const std::array<ProfileRows::Tile, 4>& newTiles)
{
    tiles = newTiles;
    repaint();
}

void ProfileSummaryTiles::setLayout (const ProfileLayout::TileParts& newLayout)
{
    layout = newLayout;
    repaint();
}

void ProfileSummaryTiles::paint (juce::Graphics& g)
{
    ProfileDrawing::sectionLabel (g, "MY PLUGINS", layout.label);

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto tile = layout.tiles[i];
        g.setColour (Palette::canvas);
        g.fillRoundedRectangle (tile, 10.0f);
        g.setColour (Palette::line);
        g.drawRoundedRectangle (tile.reduced (0.5f), 10.0f, 1.0f);

        // Each `removeFromTop` cuts a strip off `inside`, so title, value and subtitle must be
        // taken in this order. With the top margin they need 12 + 14 + 38 + 16 = 80 of height.
        auto inside = tile.withTrimmedLeft (16.0f).withTrimmedTop (12.0f).withTrimmedRight (12.0f);
        g.setColour (Palette::muted);
        g.setFont (Fonts::uiFont (10.0f, Fonts::bold, 0.14f));
        g.drawText (tiles[i].title, inside.removeFromTop (14.0f), juce::Justification::centredLeft, true);

        g.setColour (tiles[i].valueColour);
        g.setFont (Fonts::uiFont (28.0f, Fonts::plain, 0.0f));
        g.drawText (tiles[i].value, inside.removeFromTop (38.0f), juce::Justification::centredLeft, true);

        g.setColour (Palette::slate);
        g.setFont (Fonts::uiFont (11.5f, Fonts::plain, 0.0f));
        g.drawFittedText (tiles[i].subtitle, inside.removeFromTop (16.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.85f);
    }
}
