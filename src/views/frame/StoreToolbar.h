#pragma once

#include "views/grid/GridRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The band under the header. Over the grid: the tabs with their counts, the search box,
    UPDATE ALL and INSTALL ALL FREE, on one row or, when narrow, on two. Over a page: the
    back button and, for a product page, PREVIOUS, the position ("3 OF 24") and NEXT. Shows
    what it is given and raises the callbacks. */
class StoreToolbar final : public juce::Component
{
public:
    StoreToolbar();
    ~StoreToolbar() override;

    /** The tabs' texts and the bulk buttons as the toolbar rules say; `currentTab` is toggled on. */
    void setToolbar (const GridRules::Toolbar& toolbar, int currentTab);

    /** Shows the grid's controls, on two rows when `isNarrow`. */
    void showGridControls (bool isNarrow);

    /** Shows a page's controls: back (to the profile or to every product) and, with a product
        page, previous, `positionText` and next. */
    void showPageControls (bool isProductPage, bool backGoesToProfile, const juce::String& positionText);

    /** The position a product page shows ("3 OF 24"); empty over the grid. */
    const juce::String& getPositionText() const noexcept { return position; }

    /** The width the tabs' labels need on one row (each label's text width plus 36). */
    int getTabStripWidth() const;

    std::function<void (int tab)> onTabChosen;
    std::function<void (const juce::String& text)> onSearchTextChanged;
    std::function<void()> onUpdateAll, onInstallAllFree, onBack, onPrevious, onNext;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::vector<std::unique_ptr<juce::TextButton>> tabButtons;
    juce::TextEditor searchBox;
    juce::TextButton installAllFreeButton { "INSTALL ALL FREE" }, updateAllButton { "UPDATE ALL" };
    juce::TextButton backButton, previousButton, nextButton;
    bool pageControlsShown = false, productPage = false, narrow = false;
    juce::String position;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoreToolbar)
};
