/*
 * Owns one card per catalog product plus a Studio card and ties them together by catalog index.
 * `setProducts` builds `cards` in catalog order, so a product's index is also its place in that
 * vector, and the same index goes out with its clicks and comes in with its state. New cards are
 * hidden and hold only their starting state, so the state setters and `showContents` have to
 * follow each `setProducts`. `studioCard` is set from construction on, whether or not the catalog
 * has a Studio.
 */
#include "views/grid/ProductGrid.h"

#include "catalog/References.h"
#include "views/look/Fonts.h"
#include "views/look/Icons.h"
#include "views/frame/MainLayout.h"
#include "views/look/Palette.h"
#include "views/look/ScriptContext.h"

namespace
{
juce::String cardPictureAddress (const Catalog::Product& product, const juce::String& catalogSource)
{
    return product.card.isEmpty() ? juce::String() : Catalog::resolveReference (catalogSource, product.card);
}
}

ProductGrid::ProductGrid (Pictures& sharedPictures) : pictures (sharedPictures)
{
    // The other methods use `studioCard` without a null check, so a card without a product stands
    // in until a catalog arrives.
    makeStudioCard (nullptr, {});
}

ProductGrid::~ProductGrid() = default;

void ProductGrid::setProducts (const std::vector<Catalog::Product>& products, int newStudioIndex, const juce::String& catalogSource)
{
    cards.clear();
    // An index outside the list becomes -1: with 5 products, 4 is kept and 5 is not.
    studioIndex = juce::isPositiveAndBelow (newStudioIndex, (int) products.size()) ? newStudioIndex : -1;

    // The Studio's product gets an ordinary card here as well; skipping it would shift each later
    // card away from its catalog index.
    for (size_t i = 0; i < products.size(); ++i)
    {
        const auto& product = products[i];
        const int index = (int) i;
        auto card = std::make_unique<ProductCard> (product, iconFor (product.mark), pictures, cardPictureAddress (product, catalogSource));
        ScriptContext::set (*card, product.id);
        // The grid's own callbacks are looked up at click time, so they may be set after the cards
        // are made.
        card->onInstall = [this, index] { if (onInstall) onInstall (index); };
        card->onRemove = [this, index] { if (onRemove) onRemove (index); };
        card->onOpen = [this, index] { if (onOpen) onOpen (index); };
        card->onBuy = [this, index] { if (onBuy) onBuy (index); };
        card->onExplain = [this, index] { if (onExplain) onExplain (index); };
        addChildComponent (*card);
        cards.push_back (std::move (card));
    }

    makeStudioCard (studioIndex >= 0 ? &products[(size_t) studioIndex] : nullptr, catalogSource);
}

void ProductGrid::setProductState (int index, const InstalledProduct& installed, bool isBusy, double progress, const ProductStatus& status)
{
    if (juce::isPositiveAndBelow (index, (int) cards.size()))
        cards[(size_t) index]->setState (installed, isBusy, progress, status);
}

void ProductGrid::setStudioState (const InstalledProduct& installed, bool isBusy, double progress, const ProductStatus& status,
                                  const juce::StringArray& ownedEditionIds, const EditionPrices& editionPrices,
                                  const juce::String& editionName)
{
    studioCard->setState (installed, isBusy, progress, status, ownedEditionIds, editionPrices, editionName);
}

void ProductGrid::setStudioOpening (bool isStudioStarting)
{
    isStudioOpening = isStudioStarting;
    studioCard->setOpening (isStudioStarting);
}

void ProductGrid::showContents (const GridRules::GridContents& contents, int viewportWidth, int viewportHeight)
{
    const bool studioShown = contents.studioShown && studioCard->hasStudio();
    const auto grid = MainLayout::layoutGrid (viewportWidth, viewportHeight, studioShown, (int) contents.cards.size());

    for (auto& card : cards)
        card->setVisible (false);
    for (size_t k = 0; k < contents.cards.size(); ++k)
    {
        // An unknown index leaves its slot empty and the rest keep theirs: with 4 cards, {2, 9, 0}
        // puts card 2 in slot 0 and card 0 in slot 2.
        if (! juce::isPositiveAndBelow (contents.cards[k], (int) cards.size()))
            continue;
        auto& card = *cards[(size_t) contents.cards[k]];
        card.setBounds (grid.cards[k]);
        card.setVisible (true);
    }

    studioCard->setVisible (studioShown);
    if (studioShown)
        studioCard->setBounds (grid.studioCard);

    if (contents.emptyMessage != message)
    {
        message = contents.emptyMessage;
        repaint();
    }
    setSize (grid.usableWidth, grid.areaHeight);
}

void ProductGrid::paint (juce::Graphics& g)
{
    if (message.isEmpty())
        return;
    g.setColour (Palette::slate);
    g.setFont (Fonts::uiFont (15.0f));
    // Centred in the top 240 px at most, not in the full height; `jmax` keeps the width from going
    // negative on a grid under 80 px wide.
    g.drawFittedText (message, juce::Rectangle<int> (40, 0, juce::jmax (0, getWidth() - 80), juce::jmin (getHeight(), 240)),
                      juce::Justification::centred, 3, 0.9f);
}

void ProductGrid::makeStudioCard (const Catalog::Product* studio, const juce::String& catalogSource)
{
    std::optional<Catalog::Product> product;
    juce::String address;
    std::unique_ptr<juce::Drawable> mark;
    if (studio != nullptr)
    {
        product = *studio;
        address = cardPictureAddress (*studio, catalogSource);
        mark = iconFor (studio->mark);
    }

    // Replacing the pointer destroys the old card, and a JUCE component takes itself out of its
    // parent when destroyed.
    studioCard = std::make_unique<StudioCard> (product, std::move (mark), pictures, address);
    ScriptContext::set (*studioCard, studio != nullptr ? studio->id : juce::String ("studio"));
    studioCard->onInstall = [this] { if (onInstall) onInstall (studioIndex); };
    studioCard->onOpenStudio = [this] { if (onOpenStudio) onOpenStudio(); };
    studioCard->onOpen = [this] { if (onOpen) onOpen (studioIndex); };
    studioCard->onBuyEdition = [this] (const juce::String& editionId) { if (onBuyEdition) onBuyEdition (editionId); };
    // A card made while the Studio starts (a catalog loaded meanwhile) says so too.
    studioCard->setOpening (isStudioOpening);
    addChildComponent (*studioCard);
}
