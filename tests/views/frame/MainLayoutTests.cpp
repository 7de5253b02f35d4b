/*
 * Pins down the pixel arithmetic of the main window. layoutFrame cuts the window into bands, and
 * the header and toolbar functions divide one such band into buttons, tabs and a search box.
 * layoutGrid places the cards in coordinates that start at 0. They are all plain functions from
 * sizes to rectangles, so no component or window is made, and a changed margin or gap shows up
 * here as a changed number.
 */
#include "views/frame/MainLayout.h"

#include <gtest/gtest.h>

using juce::Rectangle;

TEST (MainLayout, BandsOfADesktopWindow)
{
    // The side margins are 22, so 1240 - 44 = 1196. The toolbar starts 6 below the 70 high header,
    // and both viewports end at 832, which is 8 above the footer.
    const auto frame = MainLayout::layoutFrame (1240, 880, 600, false, false);
    EXPECT_EQ (frame.header, Rectangle<int> (22, 0, 1196, 70));
    EXPECT_EQ (frame.footer, Rectangle<int> (22, 840, 1196, 40));
    EXPECT_FALSE (frame.narrowToolbar);
    EXPECT_EQ (frame.toolbar, Rectangle<int> (22, 76, 1196, 36));
    EXPECT_EQ (frame.gridViewport, Rectangle<int> (22, 126, 1196, 706));
    EXPECT_EQ (frame.pageViewport, Rectangle<int> (22, 132, 1196, 700));
    EXPECT_TRUE (frame.notice.isEmpty());

    // The notice ends at 834, 6 above the footer. The grid gives way to it: 792 - 6 - 8 = 778.
    const auto withNotice = MainLayout::layoutFrame (1240, 880, 600, false, true);
    EXPECT_EQ (withNotice.notice, Rectangle<int> (22, 792, 1196, 42));
    EXPECT_EQ (withNotice.gridViewport.getBottom(), 786 - 8);
}

TEST (MainLayout, NarrowWindowsUseTwoToolbarRowsButPagesNeverDo)
{
    // Two rows of 36 with a gap of 8 make 80. The calls differ only in the fourth argument, which
    // says that a page is shown.
    const auto grid = MainLayout::layoutFrame (820, 560, 700, false, false);
    EXPECT_TRUE (grid.narrowToolbar);
    EXPECT_EQ (grid.toolbar.getHeight(), 80);

    const auto page = MainLayout::layoutFrame (820, 560, 700, true, false);
    EXPECT_FALSE (page.narrowToolbar);
    EXPECT_EQ (page.toolbar.getHeight(), 36);
}

TEST (MainLayout, TinyWindowsGiveEmptyRectanglesNotNegativeOnes)
{
    // Narrower than the two margins (30 - 44 = -14) and lower than the header, so plain
    // subtraction would go negative.
    const auto frame = MainLayout::layoutFrame (30, 50, 600, false, true);
    for (auto r : { frame.header, frame.toolbar, frame.footer, frame.notice, frame.gridViewport, frame.pageViewport })
        EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << r.toString();
}

TEST (MainLayout, HeaderButtonsFromTheRight)
{
    const Rectangle<int> header (22, 0, 1196, 70);
    // Worked from the right edge, 22 + 1196 = 1218: 1218 - 124 = 1094, then 1094 - 8 - 92 = 994.
    // An absent button is an empty rectangle.
    const auto without = MainLayout::layoutHeaderButtons (header, false);
    EXPECT_EQ (without.profile, Rectangle<int> (1094, 21, 124, 28));
    EXPECT_EQ (without.refresh, Rectangle<int> (994, 21, 92, 28));
    EXPECT_TRUE (without.installAll.isEmpty());
    EXPECT_EQ (MainLayout::layoutHeaderButtons (header, true).installAll, Rectangle<int> (858, 21, 128, 28));
}

TEST (MainLayout, PageToolbarKeepsPreviousClearOfBack)
{
    const auto wide = MainLayout::layoutPageToolbar ({ 22, 76, 1196, 36 }, true);
    EXPECT_EQ (wide.back, Rectangle<int> (22, 76, 150, 36));
    EXPECT_EQ (wide.next, Rectangle<int> (1114, 76, 104, 36));
    EXPECT_EQ (wide.previous, Rectangle<int> (904, 76, 120, 36));

    // At the distance from the right edge used above, previous would start at 400 - 314 = 86,
    // under the back button that ends at 150.
    const auto cramped = MainLayout::layoutPageToolbar ({ 0, 0, 400, 36 }, true);
    EXPECT_GE (cramped.previous.getX(), cramped.back.getRight());
    EXPECT_EQ (cramped.previous.getRight(), cramped.position.getX());

    EXPECT_TRUE (MainLayout::layoutPageToolbar ({ 0, 0, 400, 36 }, false).next.isEmpty()) << "the profile has only a back button";
}

TEST (MainLayout, GridToolbarRows)
{
    const std::vector<int> labels { 40, 100, 100, 70, 90, 80 };
    // A tab is its label width plus 30, so 40 gives 70. From the right: 1218 - 176 = 1042, 1042 -
    // 8 - 140 = 894, 894 - 12 - 200 = 682.
    const auto single = MainLayout::layoutGridToolbar ({ 22, 76, 1196, 36 }, false, labels);
    EXPECT_EQ (single.installAllFree, Rectangle<int> (1042, 76, 176, 36));
    EXPECT_EQ (single.updateAll, Rectangle<int> (894, 76, 140, 36));
    EXPECT_EQ (single.search, Rectangle<int> (682, 76, 200, 36));
    ASSERT_EQ (single.tabs.size(), 6u);
    EXPECT_EQ (single.tabs[0], Rectangle<int> (22, 76, 70, 36));
    EXPECT_EQ (single.tabs[1].getX(), 22 + 70 + 6);

    const auto twoRows = MainLayout::layoutGridToolbar ({ 22, 76, 776, 80 }, true, labels);
    EXPECT_EQ (twoRows.installAllFree.getY(), 120);
    // In its own row the search box takes what the buttons leave: 776 - 176 - 8 - 140 - 12 = 440.
    EXPECT_EQ (twoRows.search, Rectangle<int> (22, 120, 440, 36));
    EXPECT_EQ (twoRows.tabs[0].getY(), 76);
}

TEST (MainLayout, ATabThatDoesNotFitIsCentredOnWhatIsLeft)
{
    const auto toolbar = MainLayout::layoutGridToolbar ({ 0, 0, 600, 36 }, false, { 100, 100 });
    // The tab row ends 16 before the search box: 600 - 176 - 8 - 140 - 12 - 200 - 16 = 48.
    EXPECT_EQ (toolbar.tabs[0].getWidth(), 130);
    // This gives -41: the tab sticks out equally on both sides.
    EXPECT_EQ (toolbar.tabs[0].getX(), (48 - 130) / 2);
}

struct GridCase
{
    int viewportWidth;
    int columns;
    int cardWidth;
    int cardHeight;
};

// The usable width is 9 less than the viewport, with gaps of 14 between columns. For 637 that is
// 628, and (628 - 14) / 2 = 307; for 1196 it is 1187, and (1187 - 28) / 3 rounds down to 386.
class GridSizes : public ::testing::TestWithParam<GridCase>
{};

TEST_P (GridSizes, ColumnsAndCardSizes)
{
    const auto& c = GetParam();
    const auto grid = MainLayout::layoutGrid (c.viewportWidth, 600, false, 3);
    EXPECT_EQ (grid.columns, c.columns);
    EXPECT_EQ (grid.cardWidth, c.cardWidth);
    EXPECT_EQ (grid.cardHeight, c.cardHeight);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, GridSizes, ::testing::Values (
    GridCase { 309, 1, 300, 288 },     // usable width 300
    GridCase { 637, 2, 307, 291 },     // usable width 628
    GridCase { 120, 1, 300, 288 },     // narrower than 300 still lays out 300
    GridCase { 1196, 3, 386, 331 }));
// clang-format on

TEST (MainLayout, StudioCardPushesTheCardsDown)
{
    // The studio card's 248 and a gap of 14 put the first row at 262. The area height counts a gap
    // after the last row too.
    const auto grid = MainLayout::layoutGrid (637, 400, true, 3);
    EXPECT_EQ (grid.studioCard, Rectangle<int> (0, 0, 628, 248));
    EXPECT_EQ (grid.cards[0].getY(), 262);
    EXPECT_EQ (grid.cards[2], Rectangle<int> (0, 262 + 291 + 14, 307, 291));
    EXPECT_EQ (grid.areaHeight, 2 * (291 + 14) + 262);
}
