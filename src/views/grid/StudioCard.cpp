/*
 * Draws the wide Studio card and runs its three buttons from one stored state. `setState` works
 * out `canOpen` and `soon`, dresses the main button from them and matches the edition buttons to
 * the current offers; `setOpening` only refreshes the main button, reusing what `setState` stored.
 * Button visibility feeds the layout that `resized` and `paint` both compute, so it is settled
 * before either runs. Without a product the setters and `paint` return at once, and the code after
 * those checks reads `studio` on that strength.
 */
#include "views/grid/StudioCard.h"

#include "local/Versions.h"
#include "views/grid/CardLayout.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/pictures/PictureFill.h"
#include "views/pictures/Pictures.h"

namespace
{
const juce::String eyebrowText = "STUDIO PRO  " + juce::String::fromUTF8 ("\xc2\xb7") + "  THE DAW, WITH WISP INSIDE";

void drawProgress (juce::Graphics& g, juce::Rectangle<float> bar, double progress)
{
    g.setColour (Palette::line);
    g.fillRoundedRectangle (bar, 3.0f);
    g.setColour (Palette::accent);
    g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * (float) juce::jlimit (0.0, 1.0, progress)), 3.0f);
}
}

StudioCard::StudioCard (std::optional<Catalog::Product> studioProduct, std::unique_ptr<juce::Drawable> markPicture,
                        Pictures& sharedPictures, const juce::String& cardPictureAddress)
    : studio (std::move (studioProduct)),
      mark (std::move (markPicture)),
      pictures (sharedPictures),
      pictureAddress (cardPictureAddress)
{
    for (auto* button : { &primaryButton, &proButton, &proAiButton })
        addButton (*button);

    primaryButton.setComponentID ("primary");
    proButton.setComponentID ("studio-pro");
    proAiButton.setComponentID ("studio-pro-ai");
    // Set once, as this colour doesn't change; `setState` later only toggles whether it shows. The
    // main button gets its colour with each `applyPrimaryButton`.
    proButton.setColour (juce::TextButton::buttonOnColourId, Palette::amber);
    proAiButton.setColour (juce::TextButton::buttonOnColourId, Palette::amber);

    // `canOpen` is read when the click comes, so one handler serves both opening and installing
    // and follows the latest state.
    primaryButton.onClick = [this] {
        if (canOpen)
        {
            if (onOpenStudio)
                onOpenStudio();
        }
        else if (onInstall)
        {
            onInstall();
        }
    };
    proButton.onClick = [this] { if (onBuyEdition) onBuyEdition ("studio-pro"); };
    proAiButton.onClick = [this] { if (onBuyEdition) onBuyEdition ("studio-pro-ai"); };

    // Passing the member's own value keeps the default edition name until the owner supplies
    // another.
    setState ({}, false, -1.0, {}, {}, {}, editionName);
}

StudioCard::~StudioCard() = default;

void StudioCard::setState (const InstalledProduct& newInstalled, bool isBusy, double newProgress, const ProductStatus& newStatus,
                           const juce::StringArray& ownedEditionIds, const EditionPrices& editionPrices,
                           const juce::String& newEditionName)
{
    if (! studio.has_value())
        return;

    installed = newInstalled;
    busy = isBusy;
    progress = newProgress;
    status = newStatus;
    ownedEditions = ownedEditionIds;
    editionName = newEditionName;

    const auto fromRules = buttonFor (*studio, installed, busy, status);
    // An installed Studio with an update waiting can't be opened from the main button: the click
    // goes to `onInstall` instead.
    canOpen = installed.present && ! updateAvailable (*studio, installed) && ! busy;
    // Must be set before the next call, since `applyPrimaryButton` hides the button by this field.
    soon = fromRules.kind == ButtonKind::soon;
    applyPrimaryButton (CardLayout::studioPrimaryButton (fromRules, opening, canOpen, editionName));

    // Both start hidden and the loop brings back those still on offer, so a button goes away once
    // its edition is no longer offered.
    proButton.setVisible (false);
    proAiButton.setVisible (false);

    for (const auto& offer : studioEditionOffers (*studio, status, ownedEditions, editionPrices))
    {
        // An id other than `studio-pro` goes to the second button; a further edition would need a
        // button and a branch of its own.
        auto& button = offer.id == "studio-pro" ? proButton : proAiButton;
        button.setButtonText (offer.label);
        button.setTooltip (offer.description);
        // Toggled on selects the amber colour; while a job runs the button stays in view but loses
        // that colour and can't be pressed.
        button.setToggleState (! busy, juce::dontSendNotification);
        button.setEnabled (! busy);
        button.setVisible (true);
    }

    resized();
    repaint();
}

// `canOpen` and `soon` stay as `setState` left them, because neither depends on whether the Studio
// is starting.
void StudioCard::setOpening (bool isStudioStarting)
{
    if (! studio.has_value())
        return;

    opening = isStudioStarting;

    // Worked out again from the stored state, so the button never keeps a stale
    // "Opening Studio..." once the start is over.
    const auto fromRules = buttonFor (*studio, installed, busy, status);
    applyPrimaryButton (CardLayout::studioPrimaryButton (fromRules, opening, canOpen, editionName));
    resized();
    repaint();
}

void StudioCard::paint (juce::Graphics& g)
{
    if (! studio.has_value())
        return;

    const float width = (float) getWidth();
    const float height = (float) getHeight();
    const auto layout = CardLayout::layoutStudioCard (getWidth(), getHeight(), primaryButton.isVisible(),
                                                      proButton.isVisible(), proAiButton.isVisible());
    const juce::Rectangle<float> card { 0.5f, 0.5f, width - 1.0f, height - 1.0f };

    g.setColour (Palette::white);
    g.fillRoundedRectangle (card, 14.0f);

    if (layout.pictureWidth > 0.0f)
    {
        const juce::Rectangle<float> pictureArea { 0.5f, 0.5f, std::min (width - 1.0f, layout.pictureWidth), height - 1.0f };
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path outline;
        // The flags run top left, top right, bottom left, bottom right: the picture sits on the
        // left, so only its left corners follow the card's curve.
        outline.addRoundedRectangle (pictureArea.getX(), pictureArea.getY(), pictureArea.getWidth(), pictureArea.getHeight(),
                                     14.0f, 14.0f, true, false, true, false);
        g.reduceClipRegion (outline);
        PictureFill::draw (g, pictures, pictureAddress, pictureArea, 0.0f,
                           { Palette::withAlphaByte (Palette::accent, 0x40), mark.get(), 84.0f, 0.7f });
    }

    g.setColour (isHovered() ? Palette::muted : Palette::rule);
    g.drawRoundedRectangle (card, 14.0f, 1.0f);

    g.setColour (Palette::accent);
    g.setFont (Fonts::uiFont (10.0f, Fonts::bold, 0.18f));
    g.drawText (eyebrowText, layout.eyebrow, juce::Justification::centredLeft, true);

    g.setColour (Palette::ink);
    g.setFont (CardLayout::titleFont (studio->name, layout.title.getWidth(), 23.0f, 10.5f));
    g.drawFittedText (studio->name.toUpperCase(), layout.title.toNearestInt(), juce::Justification::centredLeft, 1, 0.85f);

    g.setColour (Palette::slate);
    g.setFont (Fonts::uiFont (13.0f));
    g.drawFittedText (studio->tagline, layout.tagline.toNearestInt(), juce::Justification::centredLeft, 1, 0.85f);

    paintEditions (g, layout.editions);

    g.setColour (installed.present ? Palette::slate : Palette::muted);
    g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
    g.drawFittedText (CardLayout::studioStatusLine (*studio, installed, progress, soon, ownedEditions, editionName),
                      layout.status.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);

    // The bar has its own area in this layout, so it adds to the status line instead of replacing
    // it.
    if (progress >= 0.0)
        drawProgress (g, layout.progressBar, progress);
}

void StudioCard::resized()
{
    const auto layout = CardLayout::layoutStudioCard (getWidth(), getHeight(), primaryButton.isVisible(),
                                                      proButton.isVisible(), proAiButton.isVisible());
    primaryButton.setBounds (layout.primaryButton);
    proButton.setBounds (layout.proButton);
    proAiButton.setBounds (layout.proAiButton);
}

void StudioCard::applyPrimaryButton (const ButtonState& button)
{
    primaryButton.setButtonText (button.label);
    primaryButton.setTooltip (button.tooltip);
    primaryButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (button.colour));
    primaryButton.setEnabled (button.enabled);
    primaryButton.setToggleState (button.enabled, juce::dontSendNotification);
    // Visibility comes from `soon`, not from `button`, so both callers hide it alike.
    primaryButton.setVisible (! soon);
}

// Needs a Studio product, which `paint` has checked by the time it calls this.
void StudioCard::paintEditions (juce::Graphics& g, juce::Rectangle<float> row)
{
    const auto& editions = studio->editions;
    const auto boxes = CardLayout::editionBoxes (row, (int) editions.size());

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto& edition = editions[i];
        const auto box = boxes[i];
        // The match is by name, so `editionName` has to be spelt as in the catalog, and without an
        // install no box is marked.
        const bool isInstalledEdition = installed.present && edition.name == editionName;

        g.setColour (Palette::canvas);
        g.fillRoundedRectangle (box, 10.0f);
        g.setColour (isInstalledEdition ? Palette::accent : Palette::line);
        g.drawRoundedRectangle (box, 10.0f, isInstalledEdition ? 1.6f : 1.0f);

        const auto parts = CardLayout::layoutEditionBox (box);
        g.setColour (Palette::ink);
        g.setFont (Fonts::uiFont (13.0f, Fonts::bold));
        g.drawFittedText (edition.name, parts.name.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);

        const auto badge = CardLayout::editionBadge (edition, isInstalledEdition, ownedEditions);
        // The width stops at the band's width, and the 9 px offset is half the 18 px height: a
        // band centred on 50 gets a pill from 41 to 59.
        const auto pill = juce::Rectangle<float> (std::min (Fonts::pillWidth (badge.text), parts.pillBand.getWidth()), 18.0f)
                              .withPosition (parts.pillBand.getX(), parts.pillBand.getCentreY() - 9.0f);
        Fonts::drawPill (g, badge.text, pill, badge.colour);

        if (badge.showsLaunch)
        {
            // Starts 8 px after the pill and keeps the band's right edge: a pill ending at 160
            // puts the text at 168.
            const auto launchArea = parts.pillBand.withLeft (pill.getRight() + 8.0f);
            g.setColour (Palette::hot);
            g.setFont (Fonts::uiFont (11.0f, Fonts::bold));
            g.drawFittedText (edition.launch, launchArea.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
        }
    }
}
