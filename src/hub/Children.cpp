// Creating the window's children and wiring their controls to the controller's flows.

#include "hub/HubComponent.h"

#include "catalog/References.h"
#include "views/Icons.h"
#include "views/Palette.h"
#include "views/Fonts.h"

// Builds the fixed controls once and connects them to this component's own methods. Parts added
// with addChildComponent start hidden, and those added with addAndMakeVisible show from the start.
void HubComponent::createChildren()
{
    headerMark = iconFor ("tev");

    for (auto* viewport : { &gridViewport, &pageViewport, &profileViewport })
    {
        // Only the vertical scroll bar may appear, and neither direction scrolls without its bar.
        viewport->setScrollBarsShown (true, false, false, false);
        viewport->setScrollBarThickness (9);
        addChildComponent (*viewport);
    }
    pageViewport.setSingleStepSizes (0, 48);
    profileViewport.setSingleStepSizes (0, 48);
    // The `false` leaves ownership here: the viewed components are members, so a viewport must not
    // delete them.
    gridViewport.setViewedComponent (&gridArea, false);
    pageViewport.setViewedComponent (&productPage, false);
    profileViewport.setViewedComponent (&profilePage, false);
    gridViewport.setVisible (true);

    // No product is given yet, so a blank card stands in and studioCard is not null from here on.
    createStudioCard (nullptr);

    for (int tab = 0; tab < GridRules::tabCount; ++tab)
    {
        auto button = std::make_unique<juce::TextButton> (GridRules::tabLabel (tab));
        button->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        // The tab number is captured by value, because the loop variable is gone by the time of a
        // click. currentTab changes first, so that the toolbar and grid updates run with the new
        // tab.
        button->onClick = [this, tab] {
            currentTab = tab;
            updateToolbar();
            layoutGrid();
        };
        addAndMakeVisible (*button);
        tabButtons.push_back (std::move (button));
    }

    searchBox.setName ("search");
    searchBox.setTextToShowWhenEmpty ("Search", Palette::muted);
    searchBox.setFont (Fonts::uiFont (13.0f));
    searchBox.setIndents (16, 6);
    searchBox.getProperties().set ("pill", true);
    // The grid is laid out again on every change of the text, with no separate search step.
    searchBox.onTextChange = [this] { layoutGrid(); };
    addAndMakeVisible (searchBox);

    installAllButton.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    installAllFreeButton.setColour (juce::TextButton::buttonOnColourId, Palette::green);
    installAllFreeButton.setTooltip ("Install every free VORN AUDIO plugin");
    updateAllButton.setColour (juce::TextButton::buttonOnColourId, Palette::amber);
    installAllButton.onClick = [this] { installAll(); };
    installAllFreeButton.onClick = [this] { installAllFree(); };
    updateAllButton.onClick = [this] { updateAll(); };
    refreshButton.onClick = [this] {
        loadCatalog();
        // The shop refresh that follows arrives with the account capability.
    };
    // INSTALL ALL starts hidden, unlike the three buttons after it.
    addChildComponent (installAllButton);
    addAndMakeVisible (installAllFreeButton);
    addAndMakeVisible (updateAllButton);
    addAndMakeVisible (refreshButton);

    // The arrows are written as UTF-8 bytes and wrapped in CharPointer_UTF8, since a juce::String
    // made from a plain literal expects ASCII.
    previousButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xb9")) + "  PREVIOUS");
    previousButton.setTooltip ("The product before this one (left arrow key)");
    nextButton.setButtonText ("NEXT  " + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xba")));
    nextButton.setTooltip ("The product after this one (right arrow key)");
    // One button serves both pages, so which one to close is decided at the click.
    backButton.onClick = [this] { profileShown ? closeProfile() : closeProduct(); };
    previousButton.onClick = [this] { stepProduct (-1); };
    nextButton.onClick = [this] { stepProduct (+1); };
    addChildComponent (backButton);
    addChildComponent (previousButton);
    addChildComponent (nextButton);

    profileButton.onClick = [this] { profileShown ? closeProfile() : openProfile(); };
    addAndMakeVisible (profileButton);

    // openProductIndex is read when the button is pressed, so these callbacks follow PREVIOUS and
    // NEXT without being wired again.
    productPage.onInstall = [this] { installProduct (openProductIndex); };
    productPage.onRemove = [this] { confirmRemove (openProductIndex); };
    productPage.onBuy = [this] { notAvailableYet(); };
    productPage.onBuyEdition = [this] (const juce::String&) { notAvailableYet(); };
    productPage.onOpenApp = [this] { openStudio(); };
    productPage.onExplain = [this] { explainSoon (openProductIndex); };
    productPage.onEnlarge = [this] (int pictureIndex) { showLightbox (pictureIndex); };

    profilePage.onOpenProduct = [this] (int catalogIndex) { openProduct (catalogIndex); };
    profilePage.onSignIn = [this] (const juce::String&, const juce::String&) {
        profilePage.setMessage (false, "This isn't available in this build yet", true);
        notAvailableYet();
    };
    profilePage.onSignUp = [this] (const juce::String&, const juce::String&, const juce::String&, const juce::String&) {
        profilePage.setMessage (false, "This isn't available in this build yet", true);
        notAvailableYet();
    };
    profilePage.onSignOut = [this] { notAvailableYet(); };
    profilePage.onBuyCredits = [this] (int) { notAvailableYet(); };
    profilePage.onMakeIcon = [] (const Catalog::Product& product) { return iconFor (product.mark); };

    // A picture may belong to a card, the page or the lightbox, and the callback does not say
    // which, so all of them repaint. The lightbox is skipped while hidden.
    pictures.onPictureReady = [this] {
        gridArea.repaint();
        productPage.repaint();
        if (lightbox.isVisible())
            lightbox.repaint();
    };

    // The lightbox and then the notice bar lie above everything else.
    addChildComponent (lightbox);
    addChildComponent (noticeBar);

    // Without this the component would not take the keyboard focus, and key presses such as the
    // arrows would not come to it.
    setWantsKeyboardFocus (true);
}

// Fixes the card to one catalog index. The callbacks keep that number, so a card must be wired
// again when its product's place in the catalog changes.
void HubComponent::wireCard (ProductCard& card, int catalogIndex)
{
    card.onInstall = [this, catalogIndex] { installProduct (catalogIndex); };
    card.onRemove = [this, catalogIndex] { confirmRemove (catalogIndex); };
    card.onBuy = [this] { notAvailableYet(); };
    card.onOpen = [this, catalogIndex] { openProduct (catalogIndex); };
    card.onExplain = [this, catalogIndex] { explainSoon (catalogIndex); };
}

// Replaces the Studio's card. With a null `studio` the new card gets no product, no mark and an
// empty picture address.
void HubComponent::createStudioCard (const Catalog::Product* studio)
{
    // The old card leaves the grid area before the assignment further down destroys it.
    if (studioCard != nullptr)
        gridArea.removeChildComponent (studioCard.get());

    std::optional<Catalog::Product> product;
    juce::String address;
    std::unique_ptr<juce::Drawable> mark;
    if (studio != nullptr)
    {
        product = *studio;
        // The card's picture is named relative to the catalog's source; an empty reference stays
        // empty instead of being resolved.
        address = studio->card.isEmpty() ? juce::String() : Catalog::resolveReference (catalog.source, studio->card);
        mark = iconFor (studio->mark);
    }

    studioCard = std::make_unique<StudioCard> (product, std::move (mark), pictures, address);
    // The index is looked up by id at the click, unlike in wireCard(), so this card needs no
    // rewiring when the catalog's order changes.
    studioCard->onInstall = [this] { installProduct (indexOfProduct ("studio")); };
    studioCard->onOpenStudio = [this] { openStudio(); };
    studioCard->onOpen = [this] { openProduct (indexOfProduct ("studio")); };
    studioCard->onBuyEdition = [this] (const juce::String&) { notAvailableYet(); };
    // Added hidden: making a card does not show it.
    gridArea.addChildComponent (*studioCard);
}
