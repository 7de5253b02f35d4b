#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"
#include "views/grid/CardLayout.h"
#include "views/grid/ClickableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Pictures;

/** One plugin in the grid: its picture (or a placeholder with its mark), family and kind,
    name, tagline, a status pill with a progress bar or status line, and its own install and
    remove buttons. Clicking anywhere else on it opens its page. It shows what `setState`
    gives it and raises the callbacks; the controller decides what they do. */
class ProductCard final : public ClickableCard
{
public:
    /** @param mark                  the product's mark picture; may be null
        @param pictures              shared loader, must outlive the card
        @param cardPictureAddress    the product's card picture, already resolved; may be empty */
    ProductCard (const Catalog::Product& product, std::unique_ptr<juce::Drawable> mark, Pictures& pictures,
                 const juce::String& cardPictureAddress);
    ~ProductCard() override;

    /** The product as this computer and the account see it. `isBusy`: the running job works
        on this product. `progress` is 0 to 1, or negative when there is none to show. */
    void setState (const InstalledProduct& installed, bool isBusy, double progress, const ProductStatus& status);

    const Catalog::Product& getProduct() const noexcept { return product; }

    std::function<void()> onInstall;  // install or update
    std::function<void()> onRemove;
    std::function<void()> onBuy;
    std::function<void()> onExplain;  // it can't be had yet: say why

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const Catalog::Product product;
    const std::unique_ptr<juce::Drawable> mark;
    Pictures& pictures;
    const juce::String pictureAddress;

    InstalledProduct installed;
    bool busy = false;
    double progress = -1.0;
    ProductStatus status;
    ButtonState buttonState;

    juce::TextButton actionButton;
    juce::TextButton removeButton { "REMOVE" };

    void actionClicked();
    void paintInfo (juce::Graphics& g, const CardLayout::ProductCardLayout& layout);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProductCard)
};
