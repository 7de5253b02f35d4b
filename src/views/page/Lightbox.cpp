/*
 * Covers its parent with a dark layer and draws one picture of a product on it, with texts in two
 * bands and arrows. show stores the product and the index, step moves the index, and paint
 * resolves and draws the picture it points to. Painting and clicking both work out their areas
 * from the current size with PageLayout::lightboxAreas, so the arrows react where they are drawn.
 * The index is used without a check when painting, so whatever changes it must keep it within the
 * product's pictures.
 */
#include "views/page/Lightbox.h"

#include "catalog/References.h"
#include "views/look/Fonts.h"
#include "views/page/PageLayout.h"
#include "views/page/PageText.h"
#include "views/look/Palette.h"

Lightbox::Lightbox (Pictures& pictureSource) : pictures (pictureSource)
{
    // Needed for the focus that show asks for to settle on this component.
    setWantsKeyboardFocus (true);
}

Lightbox::~Lightbox() = default;

void Lightbox::show (const Catalog::Product& productToShow, const juce::String& newCatalogSource, int newPictureIndex)
{
    // Leaving here keeps the earlier product and visibility untouched, and ensures the range for
    // the index below isn't empty.
    if (productToShow.pictures.empty())
        return;

    product = productToShow;
    catalogSource = newCatalogSource;
    // An index outside the list is moved to the nearest end: 7 among 3 pictures becomes 2.
    pictureIndex = juce::jlimit (0, pictureCount() - 1, newPictureIndex);

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    setVisible (true);
    // False keeps this call from taking the keyboard focus; that is decided separately below.
    toFront (false);
    repaint();

    // Only take the keys while our window is the one the user is working in.
    if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
        grabKeyboardFocus();
}

void Lightbox::hide()
{
    // The product and index stay as they were, so getPictureIndex still answers after closing.
    setVisible (false);
}

void Lightbox::step (int delta)
{
    const auto count = pictureCount();

    if (count < 2)
        return;

    // Adding count first keeps the sum from going negative for a step of -1: with 3 pictures, 0
    // goes back to (0 + 3 - 1) % 3 = 2, and 2 goes on to 6 % 3 = 0.
    pictureIndex = (pictureIndex + count + delta) % count;
    repaint();
}

void Lightbox::paint (juce::Graphics& g)
{
    g.fillAll (Palette::withAlphaByte (Palette::nightInk, 0xF7));

    const auto count = pictureCount();

    if (count == 0)
        return;

    const auto areas = PageLayout::lightboxAreas (getWidth(), getHeight());
    const auto address = Catalog::resolveReference (catalogSource, product.pictures[(size_t) pictureIndex].url);

    // When the picture can't be drawn, the reason takes its place, and the bands and arrows still
    // follow.
    if (! pictures.draw (g, address, areas.picture, false))
    {
        g.setColour (Palette::dusk);
        g.setFont (Fonts::uiFont (12.0f, Fonts::bold, 0.08f));
        g.drawText (PageText::missingPictureText (true, pictures.hasFailed (address)), areas.picture,
                    juce::Justification::centred, false);
    }

    drawBands (g, count);

    if (count >= 2)
    {
        drawArrow (g, areas.previousArrow, -1);
        drawArrow (g, areas.nextArrow, 1);
    }
}

void Lightbox::mouseUp (const juce::MouseEvent& event)
{
    // Releasing the mouse after a drag neither changes the picture nor closes the overlay.
    if (event.mouseWasDraggedSinceMouseDown())
        return;

    const auto direction = PageLayout::lightboxArrowAt (PageLayout::lightboxAreas (getWidth(), getHeight()),
                                                        event.position);

    // A click on an arrow never closes, even when there is no arrow to show.
    if (direction != 0)
        step (direction);
    else
        hide();
}

int Lightbox::pictureCount() const
{
    return (int) product.pictures.size();
}

void Lightbox::drawBands (juce::Graphics& g, int count) const
{
    const auto areas = PageLayout::lightboxAreas (getWidth(), getHeight());
    // A copy that is cut up in turn: the name takes the left, the position up to 60 pixels on the
    // right, and the caption what remains. Changing the order changes who gets the space when it
    // is short.
    auto bottom = areas.bottomBand;

    const auto nameFont = Fonts::uiFont (14.0f, Fonts::bold);
    // The trailing spaces are measured with the name and so form the gap before the caption.
    const auto name = product.name + "   ";
    auto nameArea = bottom.removeFromLeft (juce::jmin (bottom.getWidth(), Fonts::textWidth (name, nameFont)));
    g.setColour (Palette::mist);
    g.setFont (nameFont);
    g.drawText (name, nameArea, juce::Justification::centredLeft, false);

    const auto position = bottom.removeFromRight (juce::jmin (bottom.getWidth(), 60.0f));
    g.setColour (Palette::lilacGrey);
    g.setFont (Fonts::uiFont (13.0f));
    g.drawText (PageText::picturePosition (pictureIndex, count), position, juce::Justification::centredRight, false);
    // The caption uses the colour and font just set for the position. It stays on one line and may
    // be squeezed to 80 % of its width before it is cut short.
    g.drawFittedText (product.pictures[(size_t) pictureIndex].caption, bottom.toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.8f);

    g.setColour (Palette::dusk);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.14f));
    g.drawText ("CLICK OR ESC TO CLOSE", areas.topBand, juce::Justification::centredRight, false);
}

void Lightbox::drawArrow (juce::Graphics& g, juce::Point<float> centre, int direction)
{
    g.setColour (Palette::withAlphaByte (Palette::white, 0x14));
    g.fillEllipse (juce::Rectangle<float> (44.0f, 44.0f).withCentre (centre));

    const auto d = (float) direction;
    juce::Path chevron;
    // The direction mirrors the shape: 1 puts the tip 4 pixels right of the centre and the ends 3
    // pixels left of it, -1 the reverse.
    chevron.startNewSubPath (centre.x - 3.0f * d, centre.y - 8.0f);
    chevron.lineTo (centre.x + 4.0f * d, centre.y);
    chevron.lineTo (centre.x - 3.0f * d, centre.y + 8.0f);

    g.setColour (Palette::mist);
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
