/*
 * Checks the geometry of the product page and the lightbox as plain rectangles, without showing a
 * component. The first tests cover the building blocks: large picture, thumbnails, right column
 * rows, buttons and paragraphs. The later ones run layoutPage, which puts these together, and
 * compare its result with fixed numbers or with the building blocks called again. Parts inside the
 * actions, facts and earlier blocks are relative to their block's bounds, so tests add the block's
 * position to get page coordinates. Heights that depend on a font are taken from the layout itself
 * instead of being written down.
 */
#include "views/page/PageLayout.h"

#include <gtest/gtest.h>

namespace
{
// Rectangles are compared as strings so that a failure prints readable numbers. This overload also
// lets a test pass a bare braced list, from which the template below could not deduce its type.
std::string text (juce::Rectangle<int> r) { return r.toString().toStdString(); }
// Serves the float rectangles; expected values for these must name juce::Rectangle<float>, or the
// braces would pick the int overload.
template <typename Number>
std::string text (juce::Rectangle<Number> r) { return r.toString().toStdString(); }

Catalog::Picture picture (int width, int height, const juce::String& caption = {})
{
    return { "pictures/shot.png", caption, width, height };
}

// The description is a single paragraph and features, whatsNew and earlier stay empty, so a page
// has one text block until a test adds more.
Catalog::Product productWithPictures (std::vector<Catalog::Picture> pictures)
{
    Catalog::Product product;
    product.id = "corvale-deep-pad";
    product.name = "Corvale Deep Pad";
    product.family = "Corvale";
    product.tagline = "Slow pads that breathe";
    product.description = "A pad synth.";
    product.bundle = "Corvale Deep Pad.vst3";
    product.pictures = std::move (pictures);
    return product;
}

// Label and value pairs for the facts table; the tests count on there being exactly two rows.
const std::vector<std::pair<juce::String, juce::String>> twoFacts { { "Type", juce::String (juce::CharPointer_UTF8 ("Instrument \xc2\xb7 VST3")) }, { "Version", "1.0.0" } };
}

TEST (PageLayoutPicture, TakesTheSelectedPicturesProportionsOrFallsBackTo062)
{
    const auto wide = picture (1280, 720);
    // A width of 0 means the proportions are unknown, even though the height is given.
    const auto unknown = picture (0, 500);

    // 522 * 720 / 1280 = 293.6, rounded to 294. The fallback is 522 * 0.62 = 323.6, rounded to
    // 324, for an unknown size as well as for no picture at all.
    EXPECT_EQ (text (PageLayout::largePicture (522, &wide)), text ({ 0, 0, 522, 294 }));
    EXPECT_EQ (text (PageLayout::largePicture (522, &unknown)), text ({ 0, 0, 522, 324 }));
    EXPECT_EQ (text (PageLayout::largePicture (522, nullptr)), text ({ 0, 0, 522, 324 }));
}

TEST (PageLayoutThumbnails, NoneForFewerThanTwoPictures)
{
    const auto strip = PageLayout::thumbnails ({ picture (1280, 720) }, 522, 332);
    EXPECT_TRUE (strip.rects.empty());
    // The bottom equals the top that was passed in, so a missing strip adds no gap.
    EXPECT_EQ (strip.bottom, 332);
}

TEST (PageLayoutThumbnails, KeepProportionsAndWrapWhenTheRowIsFull)
{
    // 16:9 thumbnails are 110 wide: three fit in 380 (0, 118, 236), the fourth would end at 464.
    const auto strip = PageLayout::thumbnails ({ picture (1280, 720), picture (1280, 720), picture (1280, 720),
                                                 picture (1280, 720), picture (900, 0) },
                                               380, 100);
    ASSERT_EQ (strip.rects.size(), 5u);
    EXPECT_EQ (text (strip.rects[0]), text ({ 0, 100, 110, 62 }));
    EXPECT_EQ (text (strip.rects[2]), text ({ 236, 100, 110, 62 }));
    // The fourth would pass 380, so it starts a new row at 100 + 62 + 8 = 170.
    EXPECT_EQ (text (strip.rects[3]), text ({ 0, 170, 110, 62 }));
    // 62 * 1.6 = 99.2, rounded to 99. It follows the fourth on the second row, at 110 + 8 = 118.
    EXPECT_EQ (text (strip.rects[4]), text ({ 118, 170, 99, 62 }));  // no height: 1.6 wide
    // The bottom is the last row's end, 170 + 62, with no gap added after it.
    EXPECT_EQ (strip.bottom, 232);
}

TEST (PageLayoutThumbnails, AThumbnailWiderThanTheColumnStaysOnItsRow)
{
    // Alone on a row it cannot wrap (that would loop); the next one goes below it.
    const auto strip = PageLayout::thumbnails ({ picture (4000, 500), picture (100, 100) }, 380, 0);
    ASSERT_EQ (strip.rects.size(), 2u);
    // 62 * 4000 / 500 = 496, wider than the 380 column; it is neither shrunk nor moved. The next
    // one starts at 62 + 8 = 70.
    EXPECT_EQ (text (strip.rects[0]), text ({ 0, 0, 496, 62 }));
    EXPECT_EQ (text (strip.rects[1]), text ({ 0, 70, 62, 62 }));
}

TEST (PageLayoutRows, StackTheRightColumnHead)
{
    const auto columns = LayoutGrid::columns (900);
    // The 40 is the height of the tagline, which sits between the header and the status row, so a
    // taller tagline moves down everything from the status on.
    const auto rows = PageLayout::productRows (columns, 40.0f, false);
    EXPECT_EQ (text (rows.header), text ({ 558, 2, 342, 72 }));
    EXPECT_EQ (text (rows.status), text (juce::Rectangle<float> (558, 146, 342, 22)));
    EXPECT_EQ (text (rows.buttons), text (juce::Rectangle<float> (558, 180, 342, 40)));
    EXPECT_TRUE (rows.editions.isEmpty());
    // Without editions the bottom is the end of the buttons row, 180 + 40. With them, another row
    // follows after a gap of 10: 230 + 40 = 270.
    EXPECT_FLOAT_EQ (rows.bottom, 220.0f);

    const auto withEditions = PageLayout::productRows (columns, 40.0f, true);
    EXPECT_EQ (text (withEditions.editions), text (juce::Rectangle<float> (558, 230, 342, 40)));
    EXPECT_FLOAT_EQ (withEditions.bottom, 270.0f);
}

TEST (PageLayoutButtons, ShrinkWhenTheRowIsNarrow)
{
    struct Case
    {
        int rowWidth, actionWidth, removeWidth;
    };
    // The action button takes up to 180, and after a gap of 8 the remove button gets the rest, up
    // to 104. A row of 342 leaves 154, cut to 104; 250 leaves 62; 185 leaves less than nothing, so
    // 0; at 150 the action button itself shrinks.
    const Case cases[] = { { 342, 180, 104 }, { 250, 180, 62 }, { 185, 180, 0 }, { 150, 150, 0 } };

    for (const auto& c : cases)
    {
        const auto buttons = PageLayout::actionButtons ({ 558.0f, 180.0f, (float) c.rowWidth, 40.0f });
        EXPECT_EQ (text (buttons.action), text ({ 558, 180, c.actionWidth, 40 })) << c.rowWidth;
        // The remove button keeps its place after the gap even when its width is 0.
        EXPECT_EQ (buttons.remove.getX(), 558 + c.actionWidth + 8) << c.rowWidth;
        EXPECT_EQ (buttons.remove.getWidth(), c.removeWidth) << c.rowWidth;
    }

    const auto editions = PageLayout::editionButtons ({ 558.0f, 230.0f, 342.0f, 40.0f }, 2);
    ASSERT_EQ (editions.size(), 2u);
    EXPECT_EQ (text (editions[0]), text ({ 558, 230, 180, 40 }));
    // The second edition starts at 558 + 180 + 8 = 746 and is cut to 154, so it ends with the row
    // at 900.
    EXPECT_EQ (text (editions[1]), text ({ 746, 230, 154, 40 }));
}

TEST (PageLayoutParagraphs, BlankLinesMakeNoEmptyParagraphs)
{
    // A line holding only spaces and a carriage return counts as blank, and each paragraph loses
    // its outer spaces.
    const auto paragraphs = PageLayout::paragraphs ("First part.\n\n   \r\n  Second part.  \n\nThird.");
    ASSERT_EQ (paragraphs.size(), 3);
    EXPECT_EQ (paragraphs[1].toStdString(), "Second part.");

    auto product = productWithPictures ({});
    product.description = "\n\nOne.\n \n\nTwo.\n";
    // The arguments after the product are the selected picture's index, the page width, the number
    // of edition buttons and the facts.
    const auto page = PageLayout::layoutPage (product, 0, 900, 0, twoFacts);
    EXPECT_EQ (page.blocks.size(), 2u);
    EXPECT_FLOAT_EQ (page.blocks[1].area.getY(), page.blocks[0].area.getBottom() + 14.0f);
}

TEST (PageLayoutPage, WithoutPicturesKeepsTheDefaultProportionAndNoThumbnails)
{
    const auto page = PageLayout::layoutPage (productWithPictures ({}), 0, 900, 0, twoFacts);
    EXPECT_EQ (text (page.gallery.largePicture), text ({ 0, 0, 522, 324 }));
    // The caption row is kept even with no picture: a gap of 10, then 18 for the text, then 10
    // more, which makes the 38 in the bounds below.
    EXPECT_EQ (text (page.gallery.caption), text ({ 0, 334, 522, 18 }));
    EXPECT_TRUE (page.gallery.thumbnails.empty());
    EXPECT_EQ (text (page.gallery.bounds), text ({ 0, 0, 522, 324 + 38 }));
    // The "ABOUT" heading follows the caption row directly: 324 + 38 + 28.
    EXPECT_EQ (page.headings.front().text.toStdString(), "ABOUT CORVALE DEEP PAD");
    EXPECT_EQ (text (page.headings.front().area), text (juce::Rectangle<float> (0, 390, 522, 14)));
}

TEST (PageLayoutPage, ThumbnailsPushTheDescriptionDown)
{
    // Picture 1 is selected, so its proportions set the large picture's height: 522 * 768 / 1024 =
    // 391.5, rounded to 392. The caption row's 38 then puts the thumbnails at 430.
    const auto page = PageLayout::layoutPage (productWithPictures ({ picture (1280, 720), picture (1024, 768) }), 1, 900,
                                              0, twoFacts);
    EXPECT_EQ (page.gallery.largePicture.getHeight(), 392);  // the second picture is 4:3
    ASSERT_EQ (page.gallery.thumbnails.size(), 2u);
    EXPECT_EQ (page.gallery.thumbnails[0].getY(), 430);
    EXPECT_EQ (page.gallery.bounds.getBottom(), 430 + 62);
    // The heading starts 28 below the thumbnails, and its text starts 26 below the heading's top.
    EXPECT_FLOAT_EQ (page.headings.front().area.getY(), 430.0f + 62.0f + 28.0f);
    EXPECT_FLOAT_EQ (page.blocks.front().area.getY(), 430.0f + 62.0f + 28.0f + 26.0f);
}

TEST (PageLayoutPage, SectionsWithoutItemsTakeNoRoom)
{
    auto product = productWithPictures ({});
    const auto bare = PageLayout::layoutPage (product, 0, 900, 0, twoFacts);

    juce::StringArray headings;
    for (const auto& heading : bare.headings)
        headings.add (heading.text);
    EXPECT_EQ (headings.joinIntoString ("|").toStdString(), "ABOUT CORVALE DEEP PAD|AT A GLANCE");

    // The facts start 28 + 20 below the buttons row's end.
    ASSERT_EQ (bare.facts.rows.size(), 2u);
    // The rows are computed again with the tagline height the page really got, because that height
    // depends on the font.
    const auto rowsEnd = PageLayout::productRows (bare.columns, bare.tagline.area.getHeight(), false).bottom;
    const auto tableTop = (float) bare.facts.bounds.getY();
    // Fact rows are relative to the table's bounds, so the table's top is added before comparing
    // with page coordinates.
    EXPECT_FLOAT_EQ (tableTop + bare.facts.rows[0].area.getY(), rowsEnd + 28.0f + 20.0f);
    EXPECT_FLOAT_EQ (tableTop + bare.facts.rows[1].area.getY(), rowsEnd + 28.0f + 20.0f + 30.0f);

    product.features = { "Sixteen voices" };
    product.whatsNew = { "A new filter" };
    const auto full = PageLayout::layoutPage (product, 0, 900, 2, twoFacts);
    // Features and whatsNew each bring one heading on top of the two that a bare page has.
    EXPECT_EQ (full.headings.size(), 4u);
    EXPECT_EQ (full.headings[1].text.toStdString(), "WHAT'S INSIDE");
    EXPECT_EQ (full.headings[3].text.toStdString(), "WHAT'S NEW");
    EXPECT_EQ (full.actions.editions.size(), 2u);

    // Bulleted items sit 18 in from the column, their dot room to the left.
    const auto& item = full.blocks.back();
    // The last block is the WHAT'S NEW item, which lies in the right column starting at 558.
    EXPECT_TRUE (item.bulleted);
    EXPECT_FLOAT_EQ (item.area.getX(), 558.0f + 18.0f);
    EXPECT_FLOAT_EQ (item.area.getWidth(), 342.0f - 18.0f);
}

TEST (PageLayoutPage, EarlierVersionsFollowWhatsNewEachWithItsNotesAndButton)
{
    auto product = productWithPictures ({});
    product.whatsNew = { "A new filter" };
    // Laid out before any earlier versions are added, as the baseline for the empty section here
    // and for the height comparison at the end.
    const auto without = PageLayout::layoutPage (product, 0, 900, 0, twoFacts);
    EXPECT_TRUE (without.earlier.bounds.isEmpty());

    // The first version has a date and two notes, the second has neither, so both forms of title
    // and a row without notes are covered.
    product.earlier = { { "1.2.0", "2026-10-02", { "Quieter", "Faster" }, {}, {}, {} }, { "1.1.0", "", {}, {}, {}, {} } };
    const auto page = PageLayout::layoutPage (product, 0, 900, 0, twoFacts);
    juce::StringArray headings;
    for (const auto& heading : page.headings)
        headings.add (heading.text);
    EXPECT_EQ (headings.joinIntoString ("|").toStdString(), "ABOUT CORVALE DEEP PAD|AT A GLANCE|WHAT'S NEW|EARLIER VERSIONS");

    const auto& section = page.earlier;
    ASSERT_EQ (section.rows.size(), 2u);
    EXPECT_GT ((float) section.bounds.getY(), page.headings[2].area.getBottom()) << "below WHAT'S NEW";
    EXPECT_GT ((float) section.bounds.getY(), page.blocks.back().area.getBottom()) << "below the notes of WHAT'S NEW";
    // The ISO date is shown as day, short month and year, and the day loses its leading zero.
    EXPECT_EQ (section.rows[0].title, juce::String::fromUTF8 ("1.2.0 \xc2\xb7 2 Oct 2026"));
    EXPECT_EQ (section.rows[1].title, "1.1.0") << "no date, no separator";
    EXPECT_EQ (section.rows[0].notes.size(), 2u);
    EXPECT_TRUE (section.rows[0].notes[0].bulleted);

    // Top to bottom: title, notes, button, then the next version; all inside the section.
    const auto& first = section.rows[0];
    EXPECT_LT (first.titleArea.getBottom(), first.notes[0].area.getY());
    EXPECT_LT (first.notes[1].area.getBottom(), (float) first.button.getY());
    EXPECT_LT (first.button.getBottom(), (int) section.rows[1].titleArea.getY());
    EXPECT_EQ (first.button.getHeight(), 30);
    // The row's button is relative to the section, so the section's bounds are moved to the origin
    // before the check.
    EXPECT_TRUE (section.bounds.withZeroOrigin().contains (section.rows[1].button));

    EXPECT_GT (page.height, without.height);
}

TEST (PageLayoutPage, HeightCoversTheLongerColumnPlus24)
{
    auto product = productWithPictures ({});
    auto shortPage = PageLayout::layoutPage (product, 0, 900, 0, twoFacts);
    // The right column ends with the last fact row, which has to be moved into page coordinates by
    // adding the table's top.
    const auto rightEnd = (float) shortPage.facts.bounds.getY() + shortPage.facts.rows.back().area.getBottom();
    // Each paragraph is followed by a gap of 14, and the gap after the last one still counts
    // towards the left column's end.
    const auto leftEnd = shortPage.blocks.front().area.getBottom() + 14.0f;
    EXPECT_EQ (shortPage.height, (int) std::ceil (juce::jmax (rightEnd, leftEnd) + 24.0f));

    // Sixty repeats make the left column the longer one, so the height now follows the description
    // instead of whichever column ended lower before.
    product.description = juce::String::repeatedString ("A long paragraph that wraps over many lines. ", 60);
    const auto longPage = PageLayout::layoutPage (product, 0, 900, 0, twoFacts);
    EXPECT_EQ (longPage.height, (int) std::ceil (longPage.blocks.back().area.getBottom() + 14.0f + 24.0f));
    EXPECT_GT (longPage.height, shortPage.height);
}

TEST (PageLayoutPage, BlocksHoldTheirPartsWhereThePageHasThem)
{
    // Taglines of one to three lines put the rows below them at different fractions of a
    // pixel; each block's own coordinates must still land its parts exactly there.
    auto product = productWithPictures ({});
    const juce::String taglines[] = { "Short", juce::String::repeatedString ("Slow pads that breathe. ", 6),
                                      juce::String::repeatedString ("Slow pads that breathe. ", 14) };

    for (const auto& tagline : taglines)
    {
        // Both edition counts run for each tagline, giving six layouts, since an editions row also
        // moves the facts table below it.
        for (const auto editionCount : { 0, 2 })
        {
            product.tagline = tagline;
            const auto page = PageLayout::layoutPage (product, 0, 901, editionCount, twoFacts);
            // The expected places come from the same functions, called directly in page
            // coordinates; the checks below show that moving into block coordinates and back loses
            // nothing.
            const auto rows = PageLayout::productRows (page.columns, page.tagline.area.getHeight(), editionCount > 0);
            const auto buttons = PageLayout::actionButtons (rows.buttons);
            const auto editions = PageLayout::editionButtons (rows.editions, editionCount);
            const auto& actions = page.actions;
            const auto origin = actions.bounds.getPosition();
            // Names the failing combination in the output, because all six share the same
            // assertion lines.
            const auto where = tagline.substring (0, 12).toStdString() + ", editions " + std::to_string (editionCount);

            // Status is a float rectangle and the buttons are whole pixels, so only the status
            // needs the origin as floats.
            EXPECT_EQ (text (actions.status + origin.toFloat()), text (rows.status)) << where;
            EXPECT_EQ (text (actions.action + origin), text (buttons.action)) << where;
            EXPECT_EQ (text (actions.remove + origin), text (buttons.remove)) << where;
            // Must stop the test on a mismatch, as the loop below indexes actions.editions by the
            // size of the other list.
            ASSERT_EQ (actions.editions.size(), (size_t) editionCount) << where;
            for (size_t i = 0; i < editions.size(); ++i)
                EXPECT_EQ (text (actions.editions[i] + origin), text (editions[i])) << where;

            // Whole buttons inside the block; an even origin keeps rounded text boxes in place.
            EXPECT_TRUE (actions.bounds.contains (buttons.action)) << where;
            EXPECT_TRUE (actions.bounds.toFloat().contains (rows.status)) << where;
            EXPECT_EQ (origin.x % 2, 0) << where;
            EXPECT_EQ (origin.y % 2, 0) << where;

            const auto& facts = page.facts;
            ASSERT_EQ (facts.rows.size(), 2u);
            const auto lastRow = facts.rows.back().area + facts.bounds.getPosition().toFloat();
            // The second fact row starts 28 + 20 + 30 below the last button row, which is the
            // editions row when there is one.
            EXPECT_FLOAT_EQ (lastRow.getY(), rows.bottom + 28.0f + 20.0f + 30.0f) << where;
            EXPECT_GE ((float) facts.bounds.getBottom(), lastRow.getBottom() + 1.0f) << where;  // room for the closing line
            EXPECT_EQ (facts.bounds.getY() % 2, 0) << where;
        }
    }
}

TEST (PageLayoutLightbox, ArrowsAndTheirClickSquares)
{
    // The picture leaves 76 at each side, 36 above and 64 below: 1240 - 152 = 1088 and 880 - 100 =
    // 780. The arrows are centred in the side strips, at 76 / 2 = 38, and at the picture's middle
    // height, 36 + 390 = 426.
    const auto areas = PageLayout::lightboxAreas (1240, 880);
    EXPECT_EQ (text (areas.picture), text (juce::Rectangle<float> (76, 36, 1088, 780)));
    EXPECT_EQ (text (areas.bottomBand), text (juce::Rectangle<float> (76, 816, 1088, 64)));
    EXPECT_EQ (text (areas.topBand), text (juce::Rectangle<float> (76, 0, 1088, 36)));
    EXPECT_EQ (areas.previousArrow, juce::Point<float> (38.0f, 426.0f));
    EXPECT_EQ (areas.nextArrow, juce::Point<float> (1202.0f, 426.0f));

    // The result is the step to take: -1 for the previous arrow, 1 for the next, 0 for neither.
    EXPECT_EQ (PageLayout::lightboxArrowAt (areas, { 38.0f, 426.0f }), -1);
    EXPECT_EQ (PageLayout::lightboxArrowAt (areas, { 9.0f, 397.0f }), -1);  // inside the 60-square, outside the circle
    EXPECT_EQ (PageLayout::lightboxArrowAt (areas, { 1231.0f, 455.0f }), 1);
    // 31 from the centre, just past the square's half side of 30, so it hits no arrow.
    EXPECT_EQ (PageLayout::lightboxArrowAt (areas, { 69.0f, 426.0f }), 0);
    EXPECT_EQ (PageLayout::lightboxArrowAt (areas, { 620.0f, 426.0f }), 0);

    // A tiny window keeps every area inside it.
    const auto tiny = PageLayout::lightboxAreas (100, 50);
    // The margins alone exceed 100 by 50, so width and height would turn negative if they were not
    // held at 0.
    EXPECT_GE (tiny.picture.getWidth(), 0.0f);
    EXPECT_GE (tiny.picture.getHeight(), 0.0f);
    // A band 64 high would start at 50 - 64 = -14; its top is held at 0.
    EXPECT_FLOAT_EQ (tiny.bottomBand.getY(), 0.0f);
}
