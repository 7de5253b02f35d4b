#include "views/look/Fonts.h"
#include "views/look/LayoutGrid.h"

#include <gtest/gtest.h>

TEST (LayoutGrid, ColumnsSplitTheWidthWithinTheirLimits)
{
    struct Case
    {
        int width, left, rightX, rightWidth;
    };
    const Case cases[] = {
        { 900, 522, 558, 342 },
        { 500, 380, 416, 220 },   // the left column's floor; the right one keeps 220, wider than the page
        { 1231, 714, 750, 481 },  // a 1240 window minus margins and the scroll bar
        { 1600, 800, 836, 764 },  // the left column's ceiling
        { 0, 380, 416, 220 },
        { -50, 380, 416, 220 },
    };

    for (const auto& c : cases)
    {
        const auto columns = LayoutGrid::columns (c.width);
        EXPECT_EQ (columns.leftWidth, c.left) << c.width;
        EXPECT_EQ (columns.rightX, c.rightX) << c.width;
        EXPECT_EQ (columns.rightWidth, c.rightWidth) << c.width;
    }
}

TEST (LayoutGrid, EvenBoundsStartOnEvenPixelsSoHalfPixelTextsRoundAsOnThePage)
{
    struct Case
    {
        juce::Rectangle<float> area;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { { 0.0f, 0.0f, 714.0f, 301.5f }, { 0, 0, 714, 302 } },
        { { 619.5f, 531.25f, 301.75f, 52.0f }, { 618, 530, 304, 54 } },
        { { 309.75f, 7.0f, 301.75f, 52.0f }, { 308, 6, 304, 53 } },
        { { 750.0f, 6.0f, 481.0f, 292.0f }, { 750, 6, 481, 292 } },
        { { -3.5f, -1.0f, 10.0f, 4.0f }, { -4, -2, 11, 5 } },  // down to even below zero too
    };

    for (const auto& c : cases)
    {
        const auto bounds = LayoutGrid::evenBounds (c.area);
        EXPECT_EQ (bounds, c.bounds) << c.area.toString();

        // A text placed half a pixel into the area lands on the same pixels either way.
        const auto text = c.area.withTrimmedLeft (54.0f).withTrimmedTop (8.0f).withHeight (19.0f);
        EXPECT_EQ ((text - bounds.getPosition().toFloat()).toNearestInt() + bounds.getPosition(), text.toNearestInt())
            << c.area.toString();
    }
}

TEST (LayoutGrid, ParagraphsSpaceTheirLinesByTheFontsHeight)
{
    const auto font = Fonts::uiFont (14.0f);
    const juce::String words = "Slow pads that breathe, and a filter that follows your hands as you play them";
    const auto oneLine = LayoutGrid::textBlock (words, font, juce::Colours::black, 4000.0f, 0.0f);
    const auto wrapped = LayoutGrid::paragraph (words, font, juce::Colours::black, 120.0f);

    ASSERT_EQ (oneLine.getNumLines(), 1);
    ASSERT_GT (wrapped.getNumLines(), 2);
    // Each line after the first adds the line's height and 0.42 of the font's height.
    const auto lineHeight = oneLine.getHeight();
    EXPECT_NEAR (wrapped.getHeight(), (float) wrapped.getNumLines() * (lineHeight + 0.42f * font.getHeight()) - 0.42f * font.getHeight(), 1.0f);

    EXPECT_GE (LayoutGrid::paragraph (words, font, juce::Colours::black, 0.0f).getNumLines(), 1) << "no width still lays out";
}
