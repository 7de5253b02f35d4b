/*
 * Turns the last state it was given into one product card: two child buttons and the painting
 * around them. `setState` stores the state and derives `buttonState`; the button's look, its
 * visibility and later `actionClicked` read that one value, so a click does what the button
 * showed. `resized` and `paint` compute the same layout from the card's size and the buttons'
 * visibility, which is why `setState` settles visibility before it asks for either. Clicks leave
 * through callbacks, and an unset callback makes a click do nothing.
 */
#include "views/grid/ProductCard.h"

#include "views/grid/CardLayout.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/pictures/PictureFill.h"
#include "views/pictures/Pictures.h"

namespace
{
const juce::String detailsText = "DETAILS  " + juce::String::fromUTF8 ("\xe2\x80\xba");

/** A filled badge with its text centred, drawn over the picture. */
void drawBadge (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour fill, juce::Colour ink)
{
    // On a small card the caller's sizes shrink to zero or below, for example a height of 15 - 20
    // = -5, and such a badge is left out.
    if (area.isEmpty())
        return;

    g.setColour (fill);
    g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
    g.setColour (ink);
    g.setFont (Fonts::uiFont (10.0f, Fonts::bold, 0.14f));
    g.drawText (text, area, juce::Justification::centred, true);
}

void drawProgress (juce::Graphics& g, juce::Rectangle<float> bar, double progress)
{
    g.setColour (Palette::line);
    g.fillRoundedRectangle (bar, 3.0f);
    g.setColour (Palette::accent);
    g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * (float) juce::jlimit (0.0, 1.0, progress)), 3.0f);
}
}

ProductCard::ProductCard (const Catalog::Product& productToShow, std::unique_ptr<juce::Drawable> markPicture,
                          Pictures& sharedPictures, const juce::String& cardPictureAddress)
    : product (productToShow),
      mark (std::move (markPicture)),
      pictures (sharedPictures),
      pictureAddress (cardPictureAddress)
{
    removeButton.setTooltip ("Remove " + product.name + " from this computer");
    actionButton.setComponentID ("action");
    removeButton.setComponentID ("remove");

    addButton (actionButton);
    addButton (removeButton);

    actionButton.onClick = [this] { actionClicked(); };
    removeButton.onClick = [this] { if (onRemove) onRemove(); };

    // Gives the buttons their text and visibility before the owner supplies a state; -1.0 means no
    // progress, so no bar is drawn.
    setState ({}, false, -1.0, {});
}

ProductCard::~ProductCard() = default;

void ProductCard::setState (const InstalledProduct& newInstalled, bool isBusy, double newProgress, const ProductStatus& newStatus)
{
    installed = newInstalled;
    busy = isBusy;
    progress = newProgress;
    status = newStatus;
    buttonState = buttonFor (product, installed, busy, status);

    actionButton.setButtonText (buttonState.label);
    actionButton.setTooltip (buttonState.tooltip);
    actionButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonState.colour));
    actionButton.setEnabled (buttonState.enabled);
    // The toggle selects the `buttonOnColourId` colour set above, so a disabled or "soon" button
    // keeps the off colour. Without `dontSendNotification` a change here would count as a click
    // and run `onClick`.
    actionButton.setToggleState (buttonState.enabled && ! buttonState.explainsSoon(), juce::dontSendNotification);

    // A busy card keeps its button, so the work in progress stays visible on it.
    actionButton.setVisible (buttonState.kind != ButtonKind::installed || busy);
    removeButton.setVisible (installed.present && ! busy);

    // The card's size hasn't changed, so JUCE won't call this by itself, yet a button that
    // appeared or vanished can alter the layout.
    resized();
    repaint();
}

void ProductCard::paint (juce::Graphics& g)
{
    const float width = (float) getWidth();
    const float height = (float) getHeight();
    const auto layout = CardLayout::layoutProductCard (getWidth(), getHeight(), actionButton.isVisible(), removeButton.isVisible());
    const float pictureHeight = layout.pictureHeight;
    // Inset by half a pixel so the 1 px border fills whole pixels: at width 200 the edges lie at
    // 0.5 and 199.5 and the stroke reaches from 0 to 200.
    const juce::Rectangle<float> card { 0.5f, 0.5f, width - 1.0f, height - 1.0f };

    g.setColour (Palette::white);
    g.fillRoundedRectangle (card, 12.0f);

    const juce::Rectangle<float> pictureArea { 0.5f, 0.5f, width - 1.0f, pictureHeight };

    if (! pictureArea.isEmpty())
    {
        // Ends the clip with this block; otherwise the divider, border and text below would be cut
        // to the picture's shape.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path outline;
        // Only the top corners are rounded, as the bottom edge meets the text area. The radius is
        // at most half of each side, so a 16 px high picture gets a vertical radius of 8 instead
        // of 12.
        outline.addRoundedRectangle (pictureArea.getX(), pictureArea.getY(), pictureArea.getWidth(), pictureArea.getHeight(),
                                     std::min (12.0f, pictureArea.getWidth() * 0.5f), std::min (12.0f, pictureArea.getHeight() * 0.5f),
                                     true, true, false, false);
        g.reduceClipRegion (outline);
        PictureFill::draw (g, pictures, pictureAddress, pictureArea, 0.0f,
                           { Palette::withAlphaByte (Palette::kindColour ((int) product.kind), 0x29), mark.get(), 64.0f, 0.6f });

        if (product.isNew)
            drawBadge (g, "NEW", { 10.5f, 10.5f, std::min (46.0f, width - 21.0f), std::min (20.0f, pictureHeight - 20.0f) },
                       Palette::hot, Palette::white);

        if (isHovered())
        {
            const float badgeWidth = std::min (92.0f, width - 21.0f);
            const float badgeHeight = std::min (24.0f, pictureHeight - 20.0f);
            drawBadge (g, detailsText,
                       { pictureArea.getRight() - 10.0f - badgeWidth, pictureArea.getBottom() - 10.0f - badgeHeight, badgeWidth, badgeHeight },
                       Palette::withAlphaByte (Palette::nightInk, 0xD9), Palette::mist);
        }
    }

    g.setColour (Palette::line);
    g.drawLine (0.5f, pictureHeight + 0.5f, width - 0.5f, pictureHeight + 0.5f, 1.0f);

    g.setColour (isHovered() ? Palette::muted : Palette::rule);
    g.drawRoundedRectangle (card, 12.0f, 1.0f);

    paintInfo (g, layout);
}

void ProductCard::resized()
{
    const auto layout = CardLayout::layoutProductCard (getWidth(), getHeight(), actionButton.isVisible(), removeButton.isVisible());
    actionButton.setBounds (layout.actionButton);
    removeButton.setBounds (layout.removeButton);
}

// `buttonState` decides in a fixed order: buying first, then explaining, and anything else counts
// as install or update.
void ProductCard::actionClicked()
{
    if (buttonState.buys())
    {
        if (onBuy)
            onBuy();
    }
    else if (buttonState.explainsSoon())
    {
        if (onExplain)
            onExplain();
    }
    else if (onInstall)
    {
        onInstall();
    }
}

void ProductCard::paintInfo (juce::Graphics& g, const CardLayout::ProductCardLayout& layout)
{
    const auto kindColour = Palette::kindColour ((int) product.kind);

    if (mark != nullptr && ! layout.mark.isEmpty())
        mark->drawWithin (g, layout.mark, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (kindColour);
    g.setFont (Fonts::uiFont (9.5f, Fonts::bold, 0.16f));
    g.drawText (CardLayout::kindLine (product), layout.kindLine, juce::Justification::centredLeft, true);

    const auto name = CardLayout::displayName (product);
    g.setColour (Palette::ink);
    g.setFont (CardLayout::titleFont (name, layout.name.getWidth(), 14.0f, 10.5f));
    g.drawFittedText (name.toUpperCase(), layout.name.toNearestInt(), juce::Justification::centredLeft, 1, 0.85f);

    g.setColour (Palette::slate);
    g.setFont (Fonts::uiFont (12.0f));
    g.drawFittedText (product.tagline, layout.tagline.toNearestInt(), juce::Justification::topLeft, 2, 0.9f);

    const auto badge = badgeFor (product, status);
    // The pill's width is settled first; what is left in `row.rest` goes to either the progress
    // bar or the status line.
    const auto row = CardLayout::layoutStatusRow (layout.statusRow, layout.statusWidth, Fonts::pillWidth (badge.text));

    if (! row.pill.isEmpty())
        Fonts::drawPill (g, badge.text, row.pill, juce::Colour (badge.colour));

    // Zero counts as progress and shows an empty track; only a negative value lets the status line
    // through.
    if (progress >= 0.0)
    {
        drawProgress (g, CardLayout::progressBar (row.rest), progress);
        return;
    }

    // One font both measures and draws the line, so the width test matches what ends up on the
    // card.
    const auto font = Fonts::uiFont (11.0f, Fonts::bold);
    const auto line = CardLayout::fitStatusLine (CardLayout::productStatusLines (product, installed), row.rest.getWidth(),
                                                 [&font] (const juce::String& text) { return Fonts::textWidth (text, font); });

    if (line.isEmpty())
        return;

    g.setColour (installed.present ? Palette::slate : Palette::muted);
    g.setFont (font);
    g.drawFittedText (line, row.rest.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}
