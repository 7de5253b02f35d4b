#include "hub/Navigation.h"

Navigation::Page Navigation::getPage() const noexcept
{
    if (openProductIndex >= 0)
        return Page::product;
    return profileShown ? Page::profile : Page::grid;
}

bool Navigation::setTab (int newTab)
{
    if (newTab == tab || newTab < 0 || newTab >= GridRules::tabCount)
        return false;
    tab = newTab;
    return true;
}

bool Navigation::setSearchText (const juce::String& newText)
{
    if (newText == searchText)
        return false;
    searchText = newText;
    return true;
}

bool Navigation::openProduct (int index, int productCount, int profileScrollNow)
{
    if (index < 0 || index >= productCount)
        return false;

    if (profileShown)
    {
        profileScroll = profileScrollNow;
        profileShown = false;
        pageFromProfile = true;
    }
    else if (openProductIndex < 0)
    {
        pageFromProfile = false;
    }

    openProductIndex = index;
    return true;
}

bool Navigation::closeProduct()
{
    if (openProductIndex < 0)
        return false;

    openProductIndex = -1;
    profileShown = pageFromProfile;
    pageFromProfile = false;
    return true;
}

bool Navigation::leaveProductPage()
{
    pageFromProfile = false;
    return closeProduct();
}

bool Navigation::openProfile()
{
    // Asked again while it is shown, the profile starts from its top once more.
    openProductIndex = -1;
    pageFromProfile = false;
    profileShown = true;
    profileScroll = 0;
    return true;
}

bool Navigation::closeProfile()
{
    if (! profileShown)
        return false;
    profileShown = false;
    return true;
}

int Navigation::stepTarget (int delta, const std::vector<int>& shownIndices, int productCount) const
{
    if (openProductIndex < 0)
        return openProductIndex;
    return GridRules::stepProduct (shownIndices, productCount, openProductIndex, delta);
}
