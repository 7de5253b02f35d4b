#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where the main window's bands and controls go: pure arithmetic on the window size, so
    every rule is tested without a window. */
namespace MainLayout
{
inline constexpr int margin = 22;
inline constexpr int scrollBarThickness = 9;

struct Frame
{
    juce::Rectangle<int> header, toolbar, footer, notice;
    juce::Rectangle<int> gridViewport, pageViewport;  // the profile viewport shares the page's
    bool narrowToolbar = false;
};

/** The bands of a W × H window. `tabStripWidth` is the sum of each tab label's width
    plus 36; `pageShown` is true while a product page or the profile is up. */
Frame layoutFrame (int width, int height, int tabStripWidth, bool pageShown, bool noticeVisible);

struct HeaderButtons
{
    juce::Rectangle<int> profile, refresh, installAll;
};

HeaderButtons layoutHeaderButtons (juce::Rectangle<int> header, bool installAllVisible);

struct PageToolbar
{
    juce::Rectangle<int> back, previous, next, position;
};

PageToolbar layoutPageToolbar (juce::Rectangle<int> toolbar, bool productOpen);

struct GridToolbar
{
    juce::Rectangle<int> installAllFree, updateAll, search;
    std::vector<juce::Rectangle<int>> tabs;
};

/** `labelWidths` are each tab label's text width, rounded up. */
GridToolbar layoutGridToolbar (juce::Rectangle<int> toolbar, bool narrow, const std::vector<int>& labelWidths);

struct Grid
{
    int usableWidth = 300;
    int columns = 1;
    int cardWidth = 300;
    int cardHeight = 288;
    juce::Rectangle<int> studioCard;          // empty when the Studio card is hidden
    std::vector<juce::Rectangle<int>> cards;  // one per shown product card, in order
    int areaHeight = 0;
};

/** The card grid for a viewport and the number of product cards shown. */
Grid layoutGrid (int viewportWidth, int viewportHeight, bool studioShown, int shownCards);
}
