#include "views/page/GalleryPicture.h"

#include "views/look/Fonts.h"
#include "views/page/PageText.h"
#include "views/look/Palette.h"
#include "views/pictures/PictureFill.h"
#include "views/pictures/Pictures.h"

GalleryPicture::GalleryPicture (Pictures& sharedPictures) : pictures (sharedPictures)
{
    // It draws only inside its bounds; a clip at its own edge would shave the antialiased
    // right-hand border, which then looks different from the page's other edges.
    setPaintingIsUnclipped (true);

    // Going through the setter also puts the mouse handling and the cursor into their state for no
    // pictures, which the member defaults alone would not do.
    setPicture ({}, false);
}

GalleryPicture::~GalleryPicture() = default;

void GalleryPicture::setMark (std::unique_ptr<juce::Drawable> newMark, juce::Colour newKindColour)
{
    mark = std::move (newMark);
    kindColour = newKindColour;
    repaint();
}

void GalleryPicture::setPicture (const juce::String& newAddress, bool productHasPictures)
{
    address = newAddress;
    hasPictures = productHasPictures;

    // Nothing to enlarge: the pointer and the clicks pass through to the gallery.
    setInterceptsMouseClicks (hasPictures, false);
    setMouseCursor (hasPictures ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void GalleryPicture::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    constexpr float cornerSize = 12.0f;

    {
        // The clip ends with this block, so the border below is drawn without it and keeps its
        // smooth edge.
        const juce::Graphics::ScopedSaveState clip (g);
        juce::Path shape;
        shape.addRoundedRectangle (area, cornerSize);
        g.reduceClipRegion (shape);

        const PictureFill::Fallback standIn { Palette::withAlphaByte (kindColour, 0x24), mark.get(), 72.0f, 0.5f };

        if (PictureFill::draw (g, pictures, address, area, cornerSize, standIn))
        {
            if (isHovered())
            {
                // The badge stays 12 pixels from the right and bottom edges and shrinks when the
                // picture is small: in an area 100 wide it is 76 wide instead of 104.
                const auto badgeWidth = juce::jmin (104.0f, area.getWidth() - 24.0f);
                const auto badgeHeight = juce::jmin (26.0f, area.getHeight() - 24.0f);
                const juce::Rectangle<float> badge (area.getRight() - 12.0f - badgeWidth,
                                                    area.getBottom() - 12.0f - badgeHeight, badgeWidth, badgeHeight);
                g.setColour (Palette::withAlphaByte (Palette::nightInk, 0xD1));
                g.fillRoundedRectangle (badge, 13.0f);
                g.setColour (Palette::mist);
                g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.14f));
                g.drawText ("ENLARGE", badge, juce::Justification::centred, false);
            }
        }
        else
        {
            g.setColour (Palette::muted);
            g.setFont (Fonts::uiFont (12.0f, Fonts::bold, 0.08f));
            // The message starts 50 pixels below the centre, leaving the middle to the mark.
            g.drawText (PageText::missingPictureText (hasPictures, pictures.hasFailed (address)),
                        juce::Rectangle<float> (area.getX(), area.getCentreY() + 50.0f, area.getWidth(), 18.0f),
                        juce::Justification::centred, false);
        }
    }

    g.setColour (Palette::line);
    // Moved in by half its thickness, the one-pixel line lies wholly within the bounds; with
    // unclipped painting nothing else would hold it there.
    g.drawRoundedRectangle (area.reduced (0.5f), cornerSize, 1.0f);
}
