/*
 * Runs the product page's row of buttons, status pills and progress. setState turns the product's
 * condition into members, which applyButtonState carries over to the buttons and paint reads for
 * the pills and the bar or installed line. The rectangles arrive separately through setLayout, and
 * edition buttons through setOffers, matched by position to the layout's edition rectangles.
 * Clicks leave through the callbacks, which are checked when called, so they may be set at any
 * time or not at all.
 */
#include "views/page/PageActions.h"

#include "views/look/Fonts.h"
#include "views/page/PageText.h"
#include "views/look/Palette.h"

#include <algorithm>

PageActions::PageActions()
{
    // Both buttons are added hidden; applyButtonState shows them once there is a product to act
    // on.
    addChildComponent (actionButton);
    addChildComponent (removeButton);
    actionButton.setComponentID ("action");
    removeButton.setComponentID ("remove");

    actionButton.onClick = [this] { actionClicked(); };
    removeButton.onClick = [this] {
        if (onRemove)
            onRemove();
    };
}

PageActions::~PageActions() = default;

void PageActions::setState (const Catalog::Product& product, const InstalledProduct& installed, bool isBusy,
                            double newProgress, const ProductStatus& status)
{
    hasProduct = true;
    pills = PageText::statusPills (product, status);
    installedText = pageInstalledLine (product, installed);
    isPresent = installed.present;
    busy = isBusy;
    progress = newProgress;

    // The label, the colour and what a click does come from this one answer, so the button's look
    // and its effect change together.
    const auto button = PageText::actionButtonFor (product, installed, busy, status);
    buttonState = button.state;
    canOpen = button.canOpen;
    removeButton.setTooltip ("Remove " + product.name + " from this computer");

    // This has to follow the assignments above, since it reads the members and not the arguments.
    applyButtonState();
    repaint();
}

void PageActions::clear()
{
    hasProduct = false;
    pills.clear();
    installedText = {};
    isPresent = false;
    busy = false;
    // A negative value means no bar. Zero would not do, because paint would draw an empty track
    // for it.
    progress = -1.0;
    buttonState = {};
    canOpen = false;

    // The edition buttons stay, enabled again now that busy is false; an empty list given to
    // setOffers takes them away.
    applyButtonState();
    repaint();
}

bool PageActions::setOffers (const std::vector<EditionOffer>& newOffers)
{
    // With both ends given, std::equal also compares the lengths, so an added or dropped offer
    // counts as a change. Equal offers keep the existing buttons, along with any press in
    // progress.
    const auto sameOffers = std::equal (newOffers.begin(), newOffers.end(), offers.begin(), offers.end(),
                                        [] (const EditionOffer& a, const EditionOffer& b) {
                                            return a.id == b.id && a.label == b.label;
                                        });
    if (sameOffers)
        return false;

    offers = newOffers;
    // Deleting a button also takes it out of this component's children.
    editionButtons.clear();

    for (const auto& offer : offers)
    {
        auto button = std::make_unique<juce::TextButton> (offer.label, offer.description);
        button->setColour (juce::TextButton::buttonOnColourId, Palette::amber);
        // The amber is the colour for the "on" state, so the button is kept on to show it; nothing
        // is notified of the change.
        button->setToggleState (true, juce::dontSendNotification);
        // A button made during a running job starts disabled; applyButtonState follows later
        // changes.
        button->setEnabled (! busy);
        // The handler holds its own copy of the id and so doesn't depend on the offers list.
        button->onClick = [this, id = offer.id] {
            if (onBuyEdition)
                onBuyEdition (id);
        };
        addAndMakeVisible (*button);
        editionButtons.push_back (std::move (button));
    }

    resized();
    return true;
}

void PageActions::setLayout (const PageLayout::Actions& newParts)
{
    parts = newParts;
    resized();
    repaint();
}

void PageActions::paint (juce::Graphics& g)
{
    if (! hasProduct)
        return;

    // A copy used up from the left: a pill 60 wide in a row of 300 takes 68 with its gap, and what
    // is left after the pills goes to the bar or the text.
    auto row = parts.status;

    for (const auto& pill : pills)
    {
        const auto width = juce::jmin (row.getWidth(), Fonts::pillWidth (pill.text));
        const auto area = row.removeFromLeft (width).withSizeKeepingCentre (width, 20.0f);
        Fonts::drawPill (g, pill.text, area, juce::Colour (pill.colour));
        row.removeFromLeft (juce::jmin (row.getWidth(), 8.0f));
    }

    // The bar replaces the installed line. Its filled part is limited to the track: 0.25 of 200
    // pixels fills 50, and anything above 1 fills it all.
    if (progress >= 0.0)
    {
        const auto track = row.withSizeKeepingCentre (row.getWidth(), 6.0f);
        g.setColour (Palette::line);
        g.fillRoundedRectangle (track, 3.0f);
        g.setColour (Palette::accent);
        g.fillRoundedRectangle (track.withWidth (track.getWidth() * (float) juce::jlimit (0.0, 1.0, progress)), 3.0f);
        return;
    }

    g.setColour (isPresent ? Palette::slate : Palette::muted);
    g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
    g.drawFittedText (installedText, row.toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}

void PageActions::resized()
{
    actionButton.setBounds (parts.action);
    removeButton.setBounds (parts.remove);

    // Until the page lays itself out again, new edition buttons have no place yet.
    for (size_t i = 0; i < editionButtons.size(); ++i)
        editionButtons[i]->setBounds (i < parts.editions.size() ? parts.editions[i] : juce::Rectangle<int>());
}

void PageActions::applyButtonState()
{
    actionButton.setButtonText (buttonState.label);
    actionButton.setTooltip (buttonState.tooltip);
    actionButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonState.colour));
    actionButton.setEnabled (buttonState.enabled);
    // The toggle state picks the colour and nothing more: a disabled button, or one that just
    // explains, is shown off and so without buttonOnColourId.
    actionButton.setToggleState (buttonState.enabled && ! buttonState.explainsSoon(), juce::dontSendNotification);
    // An installed product needs no action button, except during a job, when it shows regardless
    // of its kind.
    actionButton.setVisible (hasProduct && (busy || buttonState.kind != ButtonKind::installed));

    removeButton.setVisible (hasProduct && isPresent && ! busy);

    for (auto& button : editionButtons)
        button->setEnabled (! busy);
}

void PageActions::actionClicked()
{
    const auto call = [] (const std::function<void()>& callback) {
        if (callback)
            callback();
    };

    // The order matters: opening wins over whatever the button's kind says, and installing is what
    // remains when no earlier case applies.
    if (canOpen)
        call (onOpenApp);
    else if (buttonState.buys())
        call (onBuy);
    else if (buttonState.explainsSoon())
        call (onExplain);
    else
        call (onInstall);
}
