#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "views/page/PageLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** What can be done with the product on its page: a status row (its pills, then a
    progress bar while a job works on it or the installed line), the action button, REMOVE
    while it is on this computer, and one button per edition on offer. It shows the state
    it is given and raises the `on…` callbacks. */
class PageActions final : public juce::Component
{
public:
    PageActions();
    ~PageActions() override;

    /** `progress` is 0 to 1 while a job works on the product, negative otherwise. */
    void setState (const Catalog::Product& product, const InstalledProduct& installed, bool busy, double progress,
                   const ProductStatus& status);

    /** No product: no buttons, nothing drawn. */
    void clear();

    /** Rebuilds the edition buttons unless the offers have the same ids and labels; true
        when it did (the editions row may have come or gone). */
    bool setOffers (const std::vector<EditionOffer>& offers);

    int getNumEditionButtons() const noexcept { return (int) editionButtons.size(); }

    /** Where the status row and buttons go, in the block's coordinates. */
    void setLayout (const PageLayout::Actions& parts);

    const ButtonState& getButtonState() const noexcept { return buttonState; }
    bool canOpenApp() const noexcept { return canOpen; }

    std::function<void()> onInstall, onRemove, onBuy, onExplain, onOpenApp;
    std::function<void (const juce::String& editionId)> onBuyEdition;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void applyButtonState();
    void actionClicked();

    bool hasProduct = false;
    std::vector<ProductBadge> pills;
    juce::String installedText;
    bool isPresent = false;
    bool busy = false;
    double progress = -1.0;
    ButtonState buttonState;
    bool canOpen = false;

    juce::TextButton actionButton;
    juce::TextButton removeButton { "REMOVE" };
    std::vector<std::unique_ptr<juce::TextButton>> editionButtons;
    std::vector<EditionOffer> offers;

    PageLayout::Actions parts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageActions)
};
