#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "views/grid/ClickableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

class Pictures;

/** The wide card above the grid for the maker's music application: its picture, title and
    tagline, one box per edition with what it costs or that it is here, a status line, and
    buttons to install or open it and to buy the bigger editions. Without a Studio product
    in the catalog it draws nothing and ignores `setState`. */
class StudioCard final : public ClickableCard
{
public:
    /** @param studio                the catalog's Studio product, or nothing when it has none
        @param mark                  its mark picture; may be null
        @param pictures              shared loader, must outlive the card
        @param cardPictureAddress    the Studio's card picture, already resolved; may be empty */
    StudioCard (std::optional<Catalog::Product> studio, std::unique_ptr<juce::Drawable> mark, Pictures& pictures,
                const juce::String& cardPictureAddress);
    ~StudioCard() override;

    /** The Studio as this computer and the account see it. `progress` is 0 to 1 while it
        installs, else negative. `editionPrices` are the storefront's (for the offers' texts);
        `editionName` is the best owned edition's name (`studioEditionLabel`). */
    void setState (const InstalledProduct& installed, bool isBusy, double progress, const ProductStatus& status,
                   const juce::StringArray& ownedEditionIds, const EditionPrices& editionPrices,
                   const juce::String& editionName);

    /** While the Studio is starting the main button says so and can't be pressed. */
    void setOpening (bool isStudioStarting);

    bool hasStudio() const noexcept { return studio.has_value(); }

    std::function<void()> onInstall;     // install or update the Studio
    std::function<void()> onOpenStudio;  // start the installed Studio
    std::function<void (const juce::String& editionId)> onBuyEdition;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const std::optional<Catalog::Product> studio;
    const std::unique_ptr<juce::Drawable> mark;
    Pictures& pictures;
    const juce::String pictureAddress;

    InstalledProduct installed;
    bool busy = false;
    double progress = -1.0;
    ProductStatus status;
    juce::StringArray ownedEditions;
    juce::String editionName { "Elvarin Studio Lite" };
    bool canOpen = false;
    bool opening = false;
    bool soon = false;

    juce::TextButton primaryButton, proButton, proAiButton;

    void applyPrimaryButton (const ButtonState& button);
    void paintEditions (juce::Graphics& g, juce::Rectangle<float> row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioCard)
};
