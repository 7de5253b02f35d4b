#pragma once

#include "views/grid/GridRules.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Where the user is: the grid with its tab and search, a product's page, or the profile
    page, and how they got there (a page opened from the profile goes back to it, at the
    scroll position it had). Plain state with its transitions; the model holds one and
    tells the window when it changes. */
class Navigation final
{
public:
    enum class Page
    {
        grid,
        product,
        profile
    };

    Page getPage() const noexcept;
    int getOpenProduct() const noexcept { return openProductIndex; }
    bool isProfileShown() const noexcept { return profileShown; }
    /** The open product page was reached from the profile page, so "back" returns there. */
    bool isPageFromProfile() const noexcept { return pageFromProfile; }
    /** The profile page's scroll position when a product page was opened from it. */
    int getProfileScroll() const noexcept { return profileScroll; }
    int getTab() const noexcept { return tab; }
    const juce::String& getSearchText() const noexcept { return searchText; }

    /** Each returns whether anything changed. */
    bool setTab (int newTab);
    bool setSearchText (const juce::String& newText);

    /** Opens the page of catalog product `index` (ignored outside 0 to `productCount` - 1).
        Leaving the profile remembers `profileScrollNow` and makes "back" return there. */
    bool openProduct (int index, int productCount, int profileScrollNow);

    /** Leaves the product page: back to the profile when it came from there, else the grid. */
    bool closeProduct();

    /** Leaves any product page for the grid, never for the profile: what a new catalog does. */
    bool leaveProductPage();

    /** Shows the profile page from its top; always counts as a change. */
    bool openProfile();
    bool closeProfile();

    /** The catalog index `delta` steps from the open product among `shownIndices` (all
        products when the open one isn't among them), wrapping at both ends; the open index
        itself when no product page is open. */
    int stepTarget (int delta, const std::vector<int>& shownIndices, int productCount) const;

private:
    int tab = GridRules::all;
    juce::String searchText;
    int openProductIndex = -1;
    bool profileShown = false;
    bool pageFromProfile = false;
    int profileScroll = 0;
};
