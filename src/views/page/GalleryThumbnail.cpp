/*
 * Paints one small picture with rounded corners, a veil over it unless it is selected, and an
 * outline. The address is fixed at construction, so what changes the look later is the selected
 * flag, set from outside, and the hover state.
 */
#include "views/page/GalleryThumbnail.h"

#include "views/look/Palette.h"
#include "views/pictures/Pictures.h"

GalleryThumbnail::GalleryThumbnail (Pictures& sharedPictures, const juce::String& pictureAddress)
    : pictures (sharedPictures),
      address (pictureAddress)
{
    // It draws only inside its bounds; a clip at its own edge would shave the antialiased
    // right-hand border, which then looks different from the page's other edges.
    setPaintingIsUnclipped (true);
}

GalleryThumbnail::~GalleryThumbnail() = default;

void GalleryThumbnail::setSelected (bool isSelected)
{
    if (isSelected == selected)
        return;

    selected = isSelected;
    repaint();
}

void GalleryThumbnail::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    {
        const juce::Graphics::ScopedSaveState clip (g);
        juce::Path shape;
        shape.addRoundedRectangle (area, 6.0f);
        g.reduceClipRegion (shape);
        // The dark backing shows wherever the picture leaves the shape uncovered, and stands alone
        // when nothing is drawn.
        g.setColour (Palette::nightInk);
        g.fillPath (shape);
        pictures.draw (g, address, area, true);

        if (! selected)
        {
            // The veil is the page's light canvas colour, at about 10 % under the pointer (0x1A of
            // 255) and 35 % otherwise (0x59).
            g.setColour (Palette::withAlphaByte (Palette::canvas, isHovered() ? 0x1A : 0x59));
            g.fillPath (shape);
        }
    }

    // The outline is drawn after the clip has ended. Both versions are moved in by half their
    // thickness, 1 for the 2-pixel line and 0.5 for the 1-pixel one, so neither crosses the
    // bounds.
    if (selected)
    {
        g.setColour (Palette::accent);
        g.drawRoundedRectangle (area.reduced (1.0f), 6.0f, 2.0f);
    }
    else
    {
        g.setColour (isHovered() ? Palette::muted : Palette::rule);
        g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
    }
}
