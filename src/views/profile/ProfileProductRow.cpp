/*
 * Draws one product row and limits its mouse area to the shape drawn. `setArea` turns a fractional
 * area of the parent into whole-pixel component bounds plus `area`, the exact rectangle in the
 * row's own coordinates. Both `paint` and `hitTest` work from `area`, so what is seen and what can
 * be clicked stay the same. The icon is only pointed to, never owned.
 */
#include "views/profile/ProfileProductRow.h"

#include "views/look/Fonts.h"
#include "views/look/LayoutGrid.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileLayout.h"

ProfileProductRow::ProfileProductRow (const ProfileRows::ProductEntry& entryToShow, const juce::Drawable* iconToDraw)
    : entry (entryToShow),
      icon (iconToDraw)
{
}

ProfileProductRow::~ProfileProductRow() = default;

void ProfileProductRow::setEntry (const ProfileRows::ProductEntry& newEntry, const juce::Drawable* newIcon)
{
    entry = newEntry;
    icon = newIcon;
    repaint();
}

void ProfileProductRow::setArea (juce::Rectangle<float> areaInParent)
{
    const auto bounds = LayoutGrid::evenBounds (areaInParent);
    // Keeps the fraction that whole-pixel bounds lose: with bounds starting at x 10 and an area
    // starting at 10.5, the row draws from 0.5.
    area = areaInParent - bounds.getPosition().toFloat();
    setBounds (bounds);
    repaint();
}

void ProfileProductRow::paint (juce::Graphics& g)
{
    if (area.isEmpty())
        return;

    g.setColour (isHovered() ? Palette::canvas : Palette::white);
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (isHovered() ? Palette::muted : Palette::rule);
    // Drawn half a pixel inwards so that the one-pixel outline stays within the filled shape.
    g.drawRoundedRectangle (area.reduced (0.5f), 10.0f, 1.0f);

    const auto iconArea = juce::Rectangle<float> (area.getX() + 12.0f, area.getCentreY() - 15.0f, 30.0f, 30.0f);
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, entry.installed ? 1.0f : 0.5f);

    const auto badgeWidth = Fonts::pillWidth (entry.badgeText);
    const auto badge = juce::Rectangle<float> (area.getRight() - 12.0f - badgeWidth, area.getCentreY() - 10.0f, badgeWidth, 20.0f);
    if (entry.badgeText.isNotEmpty())
        Fonts::drawPill (g, entry.badgeText, badge, entry.badgeColour);

    // The text takes what is left between icon and badge, with gaps of 12. In a row 400 wide with
    // a badge of 80, the icon ends at 42 and the badge starts at 308, so the text runs from 54 to
    // 296. Its height of 36 is split into 19 for the name and 17 for the status.
    auto text = juce::Rectangle<float> (iconArea.getRight() + 12.0f, area.getCentreY() - 18.0f,
                                        badge.getX() - 12.0f - (iconArea.getRight() + 12.0f), 36.0f);
    g.setColour (entry.installed ? Palette::ink : Palette::slate);
    g.setFont (Fonts::uiFont (13.5f, Fonts::bold, 0.0f));
    g.drawFittedText (entry.name, text.removeFromTop (19.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);

    g.setColour (entry.statusColour);
    g.setFont (Fonts::uiFont (11.5f, Fonts::plain, 0.0f));
    g.drawFittedText (entry.statusText, text.removeFromTop (17.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}

bool ProfileProductRow::hitTest (int x, int y)
{
    // The pixels around the drawn row are not the row's.
    return area.contains ((float) x, (float) y);
}
