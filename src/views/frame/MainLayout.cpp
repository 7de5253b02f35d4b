/*
 * Computes rectangles from sizes alone, keeping no state between calls. layoutFrame cuts the
 * window into bands, and the other functions divide the header, the toolbar and the grid's
 * scrolled area. The numbers in different functions depend on each other: the toolbar heights and
 * the narrow threshold in layoutFrame are the sums of what layoutGridToolbar places, so a changed
 * button width or gap has to be carried over. Rectangles that don't apply are left empty.
 */
#include "views/frame/MainLayout.h"

namespace MainLayout
{
namespace
{
    int atLeastZero (int value) { return juce::jmax (0, value); }
}

// Height is handed out in order of importance: header, footer, toolbar, notice, then content. For
// 1000 by 700 with a tab strip of 500 over the grid, the toolbar is narrow and takes 92, so
// content starts at 162. A notice then sits at y 612, 42 high, and the grid viewport runs from 170
// to 598.
Frame layoutFrame (int width, int height, int tabStripWidth, bool pageShown, bool noticeVisible)
{
    Frame frame;
    const int innerWidth = atLeastZero (width - 2 * margin);

    const int headerHeight = juce::jmin (height, 70);
    frame.header = { margin, 0, innerWidth, headerHeight };

    int remaining = height - headerHeight;
    const int footerHeight = juce::jmin (atLeastZero (remaining), 40);
    // The footer appears at its full 40 or not at all; a smaller rest is still used up, which
    // leaves nothing for the bands after it.
    if (footerHeight == 40)
        frame.footer = { margin, height - 40, innerWidth, 40 };
    remaining -= footerHeight;

    // Beside the tabs, one row needs 176 + 8 + 140 + 12 + 200 + 16 = 552 for the buttons, the
    // search box and their gaps; 560 covers that.
    frame.narrowToolbar = ! pageShown && innerWidth < tabStripWidth + 560;
    // Less 6 above and 6 below, these bands give a toolbar 36 or 80 high, and 80 is two rows of 36
    // with 8 between.
    const int band = juce::jmin (atLeastZero (remaining), frame.narrowToolbar ? 92 : 48);
    frame.toolbar = { margin, headerHeight + 6, innerWidth, atLeastZero (band - 12) };
    remaining -= band;

    const int contentTop = headerHeight + band;
    int contentHeight = atLeastZero (remaining);

    if (noticeVisible)
    {
        const int strip = juce::jmin (contentHeight, 54);
        // The notice takes its strip from the bottom of the content, so the viewports get shorter
        // but their tops stay put.
        contentHeight -= strip;
        frame.notice = { margin, contentTop + contentHeight + 6, innerWidth, atLeastZero (strip - 12) };
    }

    frame.gridViewport = { margin, contentTop + 8, innerWidth, atLeastZero (contentHeight - 16) };
    frame.pageViewport = { margin, contentTop + 14, innerWidth, atLeastZero (contentHeight - 22) };
    return frame;
}

HeaderButtons layoutHeaderButtons (juce::Rectangle<int> header, bool installAllVisible)
{
    HeaderButtons buttons;
    const int top = header.getY() + (header.getHeight() - 28) / 2;
    int right = header.getRight();

    buttons.profile = { right - 124, top, 124, 28 };
    right -= 124 + 8;
    buttons.refresh = { right - 92, top, 92, 28 };
    right -= 92;
    if (installAllVisible)
        buttons.installAll = { right - 8 - 128, top, 128, 28 };
    return buttons;
}

// Previous is the control that gives way when space is short. In a toolbar 400 wide at x 0, back
// ends at 150 and the position starts at 206, so previous shrinks from 120 to 56.
PageToolbar layoutPageToolbar (juce::Rectangle<int> toolbar, bool productOpen)
{
    PageToolbar page;
    page.back = toolbar.withWidth (juce::jmin (toolbar.getWidth(), 150));
    if (! productOpen)
        return page;

    page.next = { toolbar.getRight() - 104, toolbar.getY(), 104, toolbar.getHeight() };
    const int gapLeft = page.next.getX() - 90;
    page.position = { gapLeft, toolbar.getY(), 90, toolbar.getHeight() };
    const int previousWidth = juce::jmax (0, juce::jmin (120, gapLeft - page.back.getRight()));
    page.previous = { gapLeft - previousWidth, toolbar.getY(), previousWidth, toolbar.getHeight() };
    return page;
}

GridToolbar layoutGridToolbar (juce::Rectangle<int> toolbar, bool narrow, const std::vector<int>& labelWidths)
{
    GridToolbar result;
    const auto buttonsRow = narrow ? toolbar.withTop (toolbar.getBottom() - 36) : toolbar;

    int right = buttonsRow.getRight();
    result.installAllFree = { right - 176, buttonsRow.getY(), 176, buttonsRow.getHeight() };
    right -= 176 + 8;
    result.updateAll = { right - 140, buttonsRow.getY(), 140, buttonsRow.getHeight() };
    right -= 140 + 12;

    juce::Rectangle<int> tabsRow;
    if (narrow)
    {
        // In the narrow layout the search box takes whatever the buttons leave of the lower row;
        // otherwise it is fixed at 200 and the tabs get the rest.
        result.search = { buttonsRow.getX(), buttonsRow.getY(), atLeastZero (right - buttonsRow.getX()), buttonsRow.getHeight() };
        tabsRow = toolbar.withHeight (atLeastZero (toolbar.getHeight() - 36 - 8));
    }
    else
    {
        result.search = { right - 200, buttonsRow.getY(), 200, buttonsRow.getHeight() };
        tabsRow = toolbar.withRight (juce::jmax (toolbar.getX(), result.search.getX() - 16));
    }

    int x = tabsRow.getX();
    const int top = tabsRow.getY() + (tabsRow.getHeight() - 36) / 2;
    for (auto labelWidth : labelWidths)
    {
        const int tabWidth = labelWidth + 30;
        const int left = tabsRow.getRight() - x;
        // A tab that doesn't fit keeps its width, centred on what is left.
        const int tabX = tabWidth <= left ? x : x + (left - tabWidth) / 2;
        result.tabs.emplace_back (tabX, top, tabWidth, 36);
        // Each tab advances by its label plus 36 (30 inside, 6 after), the same figure that
        // tabStripWidth counts.
        x += tabWidth + 6;
    }
    return result;
}

// Columns of at least 300 with gaps of 14 need 314n - 14, hence the 14 added before dividing. A
// viewport 956 wide has 947 usable, which gives 3 columns of 306 and cards 291 high. Below 300
// usable the grid keeps one column of 300 and is wider than its viewport.
Grid layoutGrid (int viewportWidth, int viewportHeight, bool studioShown, int shownCards)
{
    Grid grid;
    grid.usableWidth = juce::jmax (300, viewportWidth - scrollBarThickness);
    grid.columns = juce::jmax (1, (grid.usableWidth + 14) / 314);
    grid.cardWidth = (grid.usableWidth - 14 * grid.columns + 14) / grid.columns;
    grid.cardHeight = grid.cardWidth / 2 + 138;

    // The Studio card's 248 plus one gap of 14.
    const int start = studioShown ? 262 : 0;
    if (studioShown)
        grid.studioCard = { 0, 0, grid.usableWidth, 248 };

    for (int k = 0; k < shownCards; ++k)
        grid.cards.emplace_back ((k % grid.columns) * (grid.cardWidth + 14),
                                 start + (k / grid.columns) * (grid.cardHeight + 14),
                                 grid.cardWidth, grid.cardHeight);

    // Rounds up: 7 cards in 3 columns make 3 rows, and no cards make 0.
    const int rows = (shownCards + grid.columns - 1) / grid.columns;
    grid.areaHeight = juce::jmax (viewportHeight, rows * (grid.cardHeight + 14) + start);
    return grid;
}
}
