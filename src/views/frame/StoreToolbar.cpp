/*
 * Keeps the grid's controls and a page's controls as children of one band and shows one set at a
 * time. showGridControls and showPageControls set the mode flags and then call resized(), which
 * applies visibility as well as bounds. setToolbar can be called in either mode, since it only
 * updates texts and states. The narrow flag isn't worked out here: the caller passes it in, and
 * getTabStripWidth supplies the width that decision needs.
 */
#include "views/frame/StoreToolbar.h"

#include "views/look/Fonts.h"
#include "views/frame/MainLayout.h"
#include "views/look/Palette.h"
#include "views/look/ScriptContext.h"

namespace
{
const juce::String leftArrow = juce::String::fromUTF8 ("\xe2\x80\xb9");
const juce::String rightArrow = juce::String::fromUTF8 ("\xe2\x80\xba");

juce::Font tabFont() { return Fonts::uiFont (11.5f, Fonts::bold, 0.1f); }
// Rounded up so that a tab is never narrower than its text; both the strip width and the tab
// layout use this figure.
int tabLabelWidth (const juce::String& text) { return (int) std::ceil (Fonts::textWidth (text, tabFont())); }

// The state's visible flag isn't applied here: these two buttons come and go with the grid's
// controls, in resized().
void applyBulkButton (juce::TextButton& button, const GridRules::BulkButton& state)
{
    button.setButtonText (state.text);
    if (state.tooltip.isNotEmpty())
        button.setTooltip (state.tooltip);
    button.setToggleState (state.toggled, juce::dontSendNotification);
    button.setEnabled (state.enabled);
}
}

StoreToolbar::StoreToolbar()
{
    ScriptContext::set (*this, "toolbar");

    // The buttons are stored in tab order, so a position in tabButtons is also the tab's index. A
    // click only reports that index; the highlight moves when setToolbar is called with the new
    // current tab.
    for (int tab = 0; tab < GridRules::tabCount; ++tab)
    {
        auto button = std::make_unique<juce::TextButton> (GridRules::tabLabel (tab));
        button->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        button->onClick = [this, tab] { if (onTabChosen) onTabChosen (tab); };
        addAndMakeVisible (*button);
        tabButtons.push_back (std::move (button));
    }

    searchBox.setName ("search");
    searchBox.setTextToShowWhenEmpty ("Search", Palette::muted);
    searchBox.setFont (Fonts::uiFont (13.0f));
    searchBox.setIndents (16, 6);
    searchBox.getProperties().set ("pill", true);
    searchBox.onTextChange = [this] { if (onSearchTextChanged) onSearchTextChanged (searchBox.getText()); };
    addAndMakeVisible (searchBox);

    installAllFreeButton.setColour (juce::TextButton::buttonOnColourId, Palette::green);
    installAllFreeButton.setTooltip ("Install every free VORN AUDIO plugin");
    updateAllButton.setColour (juce::TextButton::buttonOnColourId, Palette::amber);
    installAllFreeButton.onClick = [this] { if (onInstallAllFree) onInstallAllFree(); };
    updateAllButton.onClick = [this] { if (onUpdateAll) onUpdateAll(); };
    addAndMakeVisible (installAllFreeButton);
    addAndMakeVisible (updateAllButton);

    previousButton.setButtonText (leftArrow + "  PREVIOUS");
    previousButton.setTooltip ("The product before this one (left arrow key)");
    nextButton.setButtonText ("NEXT  " + rightArrow);
    nextButton.setTooltip ("The product after this one (right arrow key)");
    backButton.onClick = [this] { if (onBack) onBack(); };
    previousButton.onClick = [this] { if (onPrevious) onPrevious(); };
    nextButton.onClick = [this] { if (onNext) onNext(); };
    // The page controls start hidden, matching the initial flags, which stand for the grid.
    addChildComponent (backButton);
    addChildComponent (previousButton);
    addChildComponent (nextButton);
}

StoreToolbar::~StoreToolbar() = default;

void StoreToolbar::setToolbar (const GridRules::Toolbar& toolbar, int currentTab)
{
    bool labelsChanged = false;
    for (size_t tab = 0; tab < tabButtons.size(); ++tab)
    {
        // Compared before the text is overwritten. Once one label differs the comparison is
        // skipped, but the texts and toggles of the remaining tabs are still set.
        labelsChanged = labelsChanged || tabButtons[tab]->getButtonText() != toolbar.tabTexts[(int) tab];
        tabButtons[tab]->setButtonText (toolbar.tabTexts[(int) tab]);
        tabButtons[tab]->setToggleState ((int) tab == currentTab, juce::dontSendNotification);
    }
    applyBulkButton (updateAllButton, toolbar.updateAll);
    applyBulkButton (installAllFreeButton, toolbar.installAllFree);

    // A count with another number of digits changes the tabs' widths.
    if (labelsChanged)
        resized();
}

// The flags must be set before resized(), which reads them. Clearing productPage also stops
// paint() from drawing a position.
void StoreToolbar::showGridControls (bool isNarrow)
{
    pageControlsShown = false;
    productPage = false;
    narrow = isNarrow;
    position.clear();
    resized();
    repaint();
}

// A page that isn't a product page, such as the profile, shows the back button alone.
void StoreToolbar::showPageControls (bool isProductPage, bool backGoesToProfile, const juce::String& positionText)
{
    pageControlsShown = true;
    productPage = isProductPage;
    position = positionText;
    backButton.setButtonText (leftArrow + (backGoesToProfile ? "  PROFILE" : "  ALL PRODUCTS"));
    backButton.setTooltip (backGoesToProfile ? "Back to your profile (Esc)" : "Back to everything (Esc)");
    resized();
    repaint();
}

// The 36 is the 30 a tab adds to its label plus the gap of 6 after it. Labels of 40, 60 and 50
// give 258, which includes a gap after the last tab.
int StoreToolbar::getTabStripWidth() const
{
    int width = 0;
    for (auto& button : tabButtons)
        width += tabLabelWidth (button->getButtonText()) + 36;
    return width;
}

void StoreToolbar::paint (juce::Graphics& g)
{
    if (! productPage)
        return;

    g.setColour (Palette::muted);
    g.setFont (Fonts::uiFont (11.0f, Fonts::bold, 0.12f));
    // Uses the same layout call as resized(), so the text lands between PREVIOUS and NEXT without
    // its rectangle being stored.
    g.drawText (position, MainLayout::layoutPageToolbar (getLocalBounds(), true).position, juce::Justification::centred, false);
}

void StoreToolbar::resized()
{
    // Visibility is set again on each call, so a change of mode needs no separate step.
    for (auto& tab : tabButtons)
        tab->setVisible (! pageControlsShown);
    searchBox.setVisible (! pageControlsShown);
    updateAllButton.setVisible (! pageControlsShown);
    installAllFreeButton.setVisible (! pageControlsShown);
    backButton.setVisible (pageControlsShown);
    // productPage alone is enough, because it is only true while the page controls are shown.
    previousButton.setVisible (productPage);
    nextButton.setVisible (productPage);

    if (pageControlsShown)
    {
        const auto page = MainLayout::layoutPageToolbar (getLocalBounds(), productPage);
        backButton.setBounds (page.back);
        previousButton.setBounds (page.previous);
        nextButton.setBounds (page.next);
        // The hidden grid controls keep their old bounds until showGridControls lays them out
        // again.
        return;
    }

    std::vector<int> widths;
    for (auto& tab : tabButtons)
        widths.push_back (tabLabelWidth (tab->getButtonText()));
    const auto toolbar = MainLayout::layoutGridToolbar (getLocalBounds(), narrow, widths);
    installAllFreeButton.setBounds (toolbar.installAllFree);
    updateAllButton.setBounds (toolbar.updateAll);
    searchBox.setBounds (toolbar.search);
    // The layout returns one rectangle per width, in the same order, so the indexes match.
    for (size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setBounds (toolbar.tabs[i]);
}
