#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "views/page/PageActions.h"
#include "views/page/PageEarlierVersions.h"
#include "views/page/PageFacts.h"
#include "views/page/PageGallery.h"
#include "views/page/PageHeader.h"
#include "views/page/PageLayout.h"
#include "views/pictures/Pictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** The page of one product, shown in place of the grid: its gallery and description on
    the left; its header, tagline, status and buttons, features, facts and news on the
    right. It shows what it is given and raises the `on…` callbacks; the controller fills
    it (`show`), keeps its state current and lays it out for the width of its viewport. */
class ProductPage final : public juce::Component
{
public:
    explicit ProductPage (Pictures& pictureSource);
    ~ProductPage() override;

    /** Fills the page with `product`, whose picture references are resolved against
        `catalogSource`: first picture selected, the pictures requested, the state and
        edition offers applied, and laid out again for the last width (the controller lays
        it out after this when it has none). */
    void show (const Catalog::Product& product, const juce::String& catalogSource, const InstalledProduct& installed,
               bool busy, double progress, const ProductStatus& status, const std::vector<EditionOffer>& offers);

    /** Shows no product any more (a new catalog, or the page was closed). */
    void clear();

    /** Lays the page out for `width` (its viewport's width without the scroll bar) and takes
        that width and the height its contents need, keeping its position. */
    void layout (int width);

    /** `progress` is 0 to 1 while a job works on the product, negative otherwise. */
    void setState (const InstalledProduct& installed, bool busy, double progress, const ProductStatus& status);

    /** Rebuilds the edition buttons, unless the offers have the same ids and labels. */
    void setOffers (const std::vector<EditionOffer>& offers);

    bool hasProduct() const noexcept { return product.has_value(); }
    int getSelectedPicture() const noexcept { return selectedPicture; }
    const PageLayout::Page& getLayout() const noexcept { return page; }
    const ButtonState& getButtonState() const noexcept { return actions.getButtonState(); }
    bool canOpenApp() const noexcept { return actions.canOpenApp(); }

    std::function<void()> onInstall, onRemove, onBuy, onExplain, onOpenApp;
    std::function<void (const juce::String& editionId)> onBuyEdition;
    std::function<void (const juce::String& version)> onInstallVersion;  // an earlier version's button
    std::function<void (int pictureIndex)> onEnlarge;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void selectPicture (int index);

    std::optional<Catalog::Product> product;
    int selectedPicture = 0;
    ProductStatus status;

    PageGallery gallery;
    PageHeader header;
    PageActions actions;
    PageFacts facts;
    PageEarlierVersions earlierVersions;

    PageLayout::Page page;
    int lastWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProductPage)
};
