#pragma once

#include "catalog/CatalogModel.h"
#include "views/grid/GridRules.h"
#include "views/grid/ProductCard.h"
#include "views/grid/StudioCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class Pictures;

/** What the grid viewport scrolls: the Studio card across the top, the product cards in
    rows below it, or a message when nothing is shown. It makes one card per catalog product
    and places the ones it is told to show; every card's buttons and clicks come out as the
    callbacks, with the product's catalog index. */
class ProductGrid final : public juce::Component
{
public:
    explicit ProductGrid (Pictures& pictures);
    ~ProductGrid() override;

    /** Makes the cards again for a new catalog, in catalog order; product `studioIndex`
        (-1 for none) goes to the Studio card. Every card starts hidden. */
    void setProducts (const std::vector<Catalog::Product>& products, int studioIndex, const juce::String& catalogSource);

    /** A product card's state, as `ProductCard::setState` takes it. */
    void setProductState (int index, const InstalledProduct& installed, bool isBusy, double progress, const ProductStatus& status);

    /** The Studio card's state, as `StudioCard::setState` takes it. */
    void setStudioState (const InstalledProduct& installed, bool isBusy, double progress, const ProductStatus& status,
                         const juce::StringArray& ownedEditionIds, const EditionPrices& editionPrices, const juce::String& editionName);
    /** Whether the Studio is starting; kept for the Studio cards made later too. */
    void setStudioOpening (bool isStudioStarting);

    /** Shows what `contents` names, laid out for a viewport of this size, and takes the
        height that needs. */
    void showContents (const GridRules::GridContents& contents, int viewportWidth, int viewportHeight);

    /** The empty-state message; empty while cards are shown. */
    const juce::String& getMessage() const noexcept { return message; }

    std::function<void (int index)> onInstall, onRemove, onOpen, onBuy, onExplain;
    std::function<void()> onOpenStudio;
    std::function<void (const juce::String& editionId)> onBuyEdition;

    void paint (juce::Graphics&) override;

private:
    Pictures& pictures;
    std::vector<std::unique_ptr<ProductCard>> cards;
    std::unique_ptr<StudioCard> studioCard;
    int studioIndex = -1;
    bool isStudioOpening = false;
    juce::String message;

    void makeStudioCard (const Catalog::Product* studio, const juce::String& catalogSource);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProductGrid)
};
