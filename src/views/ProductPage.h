#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "views/PageLayout.h"
#include "views/Pictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The page of one product, shown in place of the grid: its pictures and description on
    the left; its mark, title, tagline, status, buttons, editions, features, facts and
    news on the right. It shows what it is given and raises the `on…` callbacks; the
    controller fills it (`show`), keeps its state current and lays it out for the width of
    its viewport. */
class ProductPage final : public juce::Component
{
public:
    explicit ProductPage (Pictures& pictureSource);
    ~ProductPage() override;

    /** Fills the page with product `productIndex` of the catalog: first picture selected,
        the product's pictures requested, the state and edition offers applied, and laid out
        again for the last width (the controller lays it out after this when it has none). */
    void show (const Catalog::Contents& contents, int productIndex, const InstalledProduct& installed, bool busy,
               double progress, const ProductStatus& status, const std::vector<EditionOffer>& offers);

    /** Shows no product any more (a new catalog, or the page was closed). */
    void clear();

    /** Lays the page out for `width` (its viewport's width without the scroll bar) and takes
        that width and the height its contents need, keeping its position. */
    void layout (int width);

    /** `progress` is 0 to 1 while a job works on the product, negative otherwise. */
    void setState (const InstalledProduct& installed, bool busy, double progress, const ProductStatus& status);

    /** Rebuilds the edition buttons, unless the offers have the same ids and labels. */
    void setOffers (const std::vector<EditionOffer>& offers);

    int getProductIndex() const noexcept { return productIndex; }
    int getSelectedPicture() const noexcept { return selectedPicture; }
    const PageLayout::Page& getLayout() const noexcept { return page; }
    const ButtonState& getButtonState() const noexcept { return buttonState; }
    bool canOpenApp() const noexcept { return canOpen; }

    std::function<void()> onInstall, onRemove, onBuy, onExplain, onOpenApp;
    std::function<void (const juce::String& editionId)> onBuyEdition;
    std::function<void (int pictureIndex)> onEnlarge;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    const Catalog::Product* shownProduct() const;
    juce::String pictureAddress (int index) const;
    juce::Colour kindColour() const;
    void applyButtonState();
    void actionClicked();
    void setHover (int thumbnail, bool overPicture);

    void drawLargePicture (juce::Graphics& g, const Catalog::Product& product) const;
    void drawCaption (juce::Graphics& g, const Catalog::Product& product) const;
    void drawThumbnails (juce::Graphics& g) const;
    void drawTexts (juce::Graphics& g) const;
    void drawHeader (juce::Graphics& g, const Catalog::Product& product) const;
    void drawStatusRow (juce::Graphics& g, const Catalog::Product& product) const;
    void drawFacts (juce::Graphics& g) const;

    Pictures& pictures;
    Catalog::Contents catalog;
    int productIndex = -1;
    std::unique_ptr<juce::Drawable> mark;
    int selectedPicture = 0;
    int hoveredThumbnail = -1;
    bool overLargePicture = false;

    InstalledProduct installed;
    bool busy = false;
    double progress = -1.0;
    ProductStatus status;
    ButtonState buttonState;
    bool canOpen = false;

    juce::TextButton actionButton;
    juce::TextButton removeButton { "REMOVE" };
    std::vector<std::unique_ptr<juce::TextButton>> editionButtons;
    std::vector<EditionOffer> offers;

    PageLayout::Page page;
    int lastWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProductPage)
};
