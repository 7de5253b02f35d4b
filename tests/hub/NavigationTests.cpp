/*
 * Moves a Navigation between grid, profile and product pages and checks where going back leads. It
 * remembers whether a product page came from the profile and how far that was scrolled, so the
 * order of the calls decides each result.
 */
#include "hub/Navigation.h"

#include <gtest/gtest.h>

using Page = Navigation::Page;

TEST (Navigation, AProductPageOpenedFromTheProfileGoesBackToItsScrollPosition)
{
    Navigation navigation;
    EXPECT_EQ (navigation.getPage(), Page::grid);

    EXPECT_TRUE (navigation.openProfile());
    // The arguments are the product's index, the catalog's size and the profile's scroll position
    // to come back to.
    EXPECT_TRUE (navigation.openProduct (3, 10, 480));
    EXPECT_EQ (navigation.getPage(), Page::product);
    EXPECT_TRUE (navigation.isPageFromProfile());
    EXPECT_FALSE (navigation.isProfileShown());

    // The 0 passed here must not replace the remembered 480, which is checked after closing.
    EXPECT_TRUE (navigation.openProduct (4, 10, 0)) << "stepping to the next product";
    EXPECT_TRUE (navigation.isPageFromProfile()) << "still goes back to the profile";

    EXPECT_TRUE (navigation.closeProduct());
    EXPECT_EQ (navigation.getPage(), Page::profile);
    EXPECT_EQ (navigation.getProfileScroll(), 480);
    EXPECT_FALSE (navigation.isPageFromProfile());

    EXPECT_TRUE (navigation.closeProfile());
    EXPECT_EQ (navigation.getPage(), Page::grid);
    // With the grid showing there is nothing to close, so both report false.
    EXPECT_FALSE (navigation.closeProfile());
    EXPECT_FALSE (navigation.closeProduct());
}

TEST (Navigation, FromTheGridBackGoesToTheGridAndANewCatalogNeverReturnsToTheProfile)
{
    Navigation navigation;
    // Ten products have the indexes 0 to 9.
    EXPECT_FALSE (navigation.openProduct (10, 10, 0)) << "outside the catalog";
    EXPECT_FALSE (navigation.openProduct (-1, 10, 0));

    ASSERT_TRUE (navigation.openProduct (2, 10, 0));
    EXPECT_FALSE (navigation.isPageFromProfile());
    EXPECT_TRUE (navigation.closeProduct());
    EXPECT_EQ (navigation.getPage(), Page::grid);

    navigation.openProfile();
    navigation.openProduct (2, 10, 120);
    // Unlike closeProduct(), this goes to the grid even from a page opened out of the profile.
    EXPECT_TRUE (navigation.leaveProductPage());
    EXPECT_EQ (navigation.getPage(), Page::grid);

    navigation.openProduct (2, 10, 0);
    EXPECT_TRUE (navigation.openProfile()) << "the profile from a product page";
    EXPECT_EQ (navigation.getPage(), Page::profile);
    EXPECT_EQ (navigation.getProfileScroll(), 0) << "opened afresh, from its top";
    EXPECT_TRUE (navigation.openProfile()) << "asked again, it starts from its top again";
}

TEST (Navigation, StepsAmongWhatTheFilterShows)
{
    Navigation navigation;
    EXPECT_EQ (navigation.stepTarget (+1, { 1, 4, 7 }, 9), -1) << "no page open";

    navigation.openProduct (7, 9, 0);
    // Steps go round at the ends: 7 is the last of the three shown, so forward leads to 1 and back
    // to 4.
    EXPECT_EQ (navigation.stepTarget (+1, { 1, 4, 7 }, 9), 1);
    EXPECT_EQ (navigation.stepTarget (-1, { 1, 4, 7 }, 9), 4);
    // The count is one past the last tab and is refused.
    EXPECT_FALSE (navigation.setTab (GridRules::tabCount));
    EXPECT_TRUE (navigation.setTab (GridRules::effects));
    EXPECT_TRUE (navigation.setSearchText ("reverb"));
    EXPECT_FALSE (navigation.setSearchText ("reverb"));
}
