/*
 * Computes where the parts of the product page and the lightbox go, without touching a component.
 * layoutPage fills one Page by running a y position down each column, where each helper takes the
 * current y and returns the one to continue from. Most parts are first placed in page coordinates;
 * those of the actions, facts and earlier versions blocks are then moved into the coordinates of
 * their own bounds, which the components draw in.
 */
#include "views/page/PageLayout.h"

#include "views/look/LayoutGrid.h"
#include "views/page/PageText.h"
#include "views/page/PageTypography.h"

namespace PageLayout
{
namespace
{
    // The left column: the large picture, its caption, the thumbnails, then the description.
    constexpr int captionGap = 10;
    constexpr int captionHeight = 18;
    constexpr int thumbnailHeight = 62;
    constexpr int thumbnailGap = 8;
    // Top of one thumbnail row to the top of the next: 62 + 8 = 70.
    constexpr int thumbnailRowStep = thumbnailHeight + thumbnailGap;
    constexpr double fallbackThumbnailAspect = 1.6;  // a thumbnail's width over height when its picture has none
    constexpr float headingToParagraphs = 26.0f;
    constexpr float paragraphGap = 14.0f;

    // The head of the right column: title, tagline, status, buttons, editions.
    constexpr int headerTop = 2;
    constexpr int headerHeight = 72;
    // Fixed rather than derived: the header ends at 2 + 72 = 74, which leaves 14 pixels above the
    // tagline. A change to the header's height needs a change here.
    constexpr float taglineTop = 88.0f;
    constexpr float taglineToStatus = 18.0f;
    constexpr float statusHeight = 22.0f;
    constexpr float statusToButtons = 12.0f;
    constexpr int buttonHeight = 40;
    constexpr float buttonRowHeight = (float) buttonHeight;
    constexpr float editionsGap = 10.0f;
    constexpr int buttonGap = 8;
    constexpr int actionMaxWidth = 180;
    constexpr int removeMaxWidth = 104;
    constexpr int editionMaxWidth = 180;

    // The sections under it.
    constexpr float headingToItems = 24.0f;
    constexpr float headingToTable = 20.0f;
    constexpr float itemGap = 7.0f;
    // Must stay above 15, the distance at which a dot is drawn to the left of its text; at 18 the
    // dot starts 3 pixels inside the column.
    constexpr float bulletIndent = 18.0f;
    constexpr float versionTitleHeight = 18.0f;
    constexpr float versionTitleToNotes = 24.0f;
    constexpr float noteGap = 5.0f;
    constexpr float versionButtonGap = 4.0f;
    constexpr float versionButtonHeight = 30.0f;
    constexpr float versionButtonMaxWidth = 160.0f;
    constexpr float versionGap = 18.0f;
    constexpr float pageBottomMargin = 24.0f;

    // The lightbox: bands at the top and bottom, the arrows in the margins at the sides.
    constexpr float lightboxMargin = 76.0f;
    constexpr float lightboxTopBand = 36.0f;
    constexpr float lightboxBottomBand = 64.0f;
    constexpr float arrowTarget = 60.0f;

    TextBlock makeBlock (const juce::String& text, const PageTypography::Style& style, juce::Point<float> topLeft,
                         float width, bool bulleted)
    {
        TextBlock block;
        // The text is wrapped to the width here, and the resulting height is what callers use to
        // place whatever comes next.
        block.text = LayoutGrid::textBlock (text, style.font, style.colour, width, style.lineSpacing);
        block.area = { topLeft.x, topLeft.y, width, block.text.getHeight() };
        block.bulleted = bulleted;
        return block;
    }

    // A right-column section's heading, a section gap below what came before; returns where
    // its items start.
    float addHeading (Page& page, const juce::String& title, float y)
    {
        y += LayoutGrid::sectionGap;
        page.headings.push_back ({ title, { (float) page.columns.rightX, y, (float) page.columns.rightWidth, LayoutGrid::headingHeight } });
        return y + headingToItems;
    }

    // A bulleted item of the right column, indented, with room for its dot on the left.
    TextBlock bulletItem (const Page& page, const juce::String& text, const PageTypography::Style& style, float y)
    {
        // The width is held at 0 or more for a column narrower than the indent.
        return makeBlock (text, style, { (float) page.columns.rightX + bulletIndent, y },
                          juce::jmax (0.0f, (float) page.columns.rightWidth - bulletIndent), true);
    }

    // A heading and its bulleted items; a section without items takes no room at all.
    float addSection (Page& page, const juce::String& title, const juce::StringArray& items, float y)
    {
        if (items.isEmpty())
            return y;

        y = addHeading (page, title, y);
        for (const auto& item : items)
        {
            page.blocks.push_back (bulletItem (page, item, PageTypography::sectionItem(), y));
            // The gap is added after the last item as well, so a following section starts that
            // much lower than its section gap alone.
            y = page.blocks.back().area.getBottom() + itemGap;
        }

        return y;
    }

    // Adds the table's heading to the page and its rows to page.facts. The heading goes in before
    // the rows are checked, so it takes up room even when there are no facts.
    float addFacts (Page& page, const std::vector<std::pair<juce::String, juce::String>>& facts, float y)
    {
        const auto x = (float) page.columns.rightX;
        const auto width = (float) page.columns.rightWidth;

        y += LayoutGrid::sectionGap;
        page.headings.push_back ({ PageText::factsHeading, { x, y, width, LayoutGrid::headingHeight } });
        y += headingToTable;

        if (facts.empty())
            return y;

        // One pixel more than the rows, for the line under the last one.
        const auto rowHeight = LayoutGrid::tableRowHeight;
        const auto tableArea = juce::Rectangle<float> (x, y, width, (float) facts.size() * rowHeight + 1.0f);
        page.facts.bounds = LayoutGrid::evenBounds (tableArea);
        // Rows are placed on the page first and then moved by this origin, so a fractional offset
        // between the page position and the bounds is kept.
        const auto origin = page.facts.bounds.getPosition().toFloat();

        for (const auto& [label, value] : facts)
        {
            page.facts.rows.push_back ({ label, value, juce::Rectangle<float> (x, y, width, rowHeight) - origin });
            y += rowHeight;
        }

        // The extra pixel for the last line is not counted in the returned position.
        return y;
    }

    // Stacks the versions downwards from the heading. A version without notes has its title at y,
    // its button from y + 28 to y + 58, and the next version at y + 76; each note pushes the
    // button down by its own height and 5 more.
    float addEarlier (Page& page, const std::vector<Catalog::EarlierVersion>& versions, float y)
    {
        if (versions.empty())
            return y;

        const auto x = (float) page.columns.rightX;
        const auto width = (float) page.columns.rightWidth;
        y = addHeading (page, PageText::earlierHeading, y);

        // Measured below the heading, which stays among the page's headings and is not part of the
        // section's bounds.
        const auto top = y;
        std::vector<EarlierRow> rows;
        for (const auto& version : versions)
        {
            EarlierRow row;
            row.version = version.version;
            row.title = PageText::earlierTitle (version);
            row.titleArea = { x, y, width, versionTitleHeight };
            y += versionTitleToNotes;

            for (const auto& note : version.whatsNew)
            {
                row.notes.push_back (bulletItem (page, note, PageTypography::earlierNote(), y));
                y = row.notes.back().area.getBottom() + noteGap;
            }

            row.button = juce::Rectangle<float> (x, y + versionButtonGap, juce::jmin (width, versionButtonMaxWidth), versionButtonHeight)
                             .toNearestInt();
            y += versionButtonGap + versionButtonHeight + versionGap;
            rows.push_back (std::move (row));
        }

        // Everything moves into the section's coordinates by its whole-pixel origin.
        page.earlier.bounds = LayoutGrid::evenBounds ({ x, top, width, y - top });
        // Titles, notes and buttons all move by this same origin, so their distances to each other
        // stay as computed above.
        const auto origin = page.earlier.bounds.getPosition();
        for (auto& row : rows)
        {
            row.titleArea -= origin.toFloat();
            for (auto& note : row.notes)
                note.area -= origin.toFloat();
            row.button -= origin;
        }
        page.earlier.rows = std::move (rows);
        // The gap after the last version is taken back here, though the section's bounds still
        // include it.
        return y - versionGap;
    }

    // Joins the status, button and edition rows into one block, with its bounds on the page and
    // its parts relative to them.
    Actions actionsBlock (const ProductRows& rows, int editionButtonCount)
    {
        auto area = rows.status.getUnion (rows.buttons);

        if (! rows.editions.isEmpty())
            area = area.getUnion (rows.editions);

        // The rows sit at fractions of a pixel; the buttons are rounded on the page first,
        // then moved by the block's whole-pixel origin, so nothing shifts.
        Actions block;
        block.bounds = LayoutGrid::evenBounds (area);
        const auto origin = block.bounds.getPosition();
        block.status = rows.status - origin.toFloat();

        const auto buttons = actionButtons (rows.buttons);
        block.action = buttons.action - origin;
        block.remove = buttons.remove - origin;

        // Gives one rectangle per edition button, in order, and none for a count of 0.
        for (const auto& button : editionButtons (rows.editions, editionButtonCount))
            block.editions.push_back (button - origin);

        return block;
    }
}

float pictureRatio (const Catalog::Picture* picture)
{
    // A missing width would mean a division by zero, so it takes the default ratio, as does a
    // missing picture.
    if (picture == nullptr || picture->width <= 0)
        return defaultPictureRatio;

    return (float) picture->height / (float) picture->width;
}

juce::Rectangle<int> largePicture (int leftWidth, const Catalog::Picture* selected)
{
    // A picture of 1600 by 1000 in a column 600 wide is 375 high; without a picture the height is
    // 372.
    return { 0, 0, leftWidth, juce::roundToInt ((float) leftWidth * pictureRatio (selected)) };
}

ThumbnailStrip thumbnails (const std::vector<Catalog::Picture>& pictures, int leftWidth, int top)
{
    ThumbnailStrip strip;
    // With fewer than two pictures the strip has no height and the column goes on from where it
    // would have started.
    strip.bottom = top;

    if (pictures.size() < 2)
        return strip;

    int x = 0;
    int y = top;

    for (const auto& picture : pictures)
    {
        const auto aspect = picture.height < 1 ? fallbackThumbnailAspect : (double) picture.width / (double) picture.height;
        const auto width = juce::roundToInt (thumbnailHeight * aspect);

        // The x > 0 test keeps a thumbnail wider than the column on its current row instead of
        // leaving an empty row above it. In a column 300 wide, thumbnails 99 wide sit at 0 and
        // 107; a third at 214 would end at 313, so it moves to x = 0, 70 lower.
        if (x > 0 && x + width > leftWidth)
        {
            x = 0;
            y += thumbnailRowStep;
        }

        strip.rects.emplace_back (x, y, width, thumbnailHeight);
        x += width + thumbnailGap;
    }

    strip.bottom = y + thumbnailHeight;
    return strip;
}

// Kept apart from productRows because the tagline must be laid out at this point before its
// height, which productRows needs, is known.
juce::Point<float> taglinePosition (const Columns& columns)
{
    return { (float) columns.rightX, taglineTop };
}

ProductRows productRows (const Columns& columns, float taglineHeight, bool hasEditionButtons)
{
    const auto x = (float) columns.rightX;
    const auto width = (float) columns.rightWidth;

    ProductRows rows;
    rows.header = { columns.rightX, headerTop, columns.rightWidth, headerHeight };
    rows.tagline = taglinePosition (columns);

    // With a tagline 40 high the status row starts at 88 + 40 + 18 = 146 and the buttons run from
    // 180 to 220. An editions row would run from 230 to 270, and the bottom is 270 with it or 220
    // without.
    auto y = rows.tagline.y + taglineHeight + taglineToStatus;
    rows.status = { x, y, width, statusHeight };
    rows.buttons = { x, y + (statusHeight + statusToButtons), width, buttonRowHeight };
    y += statusHeight + statusToButtons + buttonRowHeight;

    if (hasEditionButtons)
    {
        rows.editions = { x, y + editionsGap, width, buttonRowHeight };
        y += editionsGap + buttonRowHeight;
    }

    rows.bottom = y;
    return rows;
}

ActionButtons actionButtons (juce::Rectangle<float> buttonsRow)
{
    const auto row = buttonsRow.toNearestInt();
    const auto actionWidth = juce::jmin (row.getWidth(), actionMaxWidth);
    // What the action button and the gap leave over, never below 0. A row 250 wide leaves 62 for
    // the remove button, one 400 wide leaves 212 but the button stops at 104, and one 150 wide
    // leaves it no width.
    const auto left = juce::jmax (0, row.getWidth() - actionWidth - buttonGap);

    ActionButtons buttons;
    buttons.action = { row.getX(), row.getY(), actionWidth, buttonHeight };
    buttons.remove = { row.getX() + actionWidth + buttonGap, row.getY(), juce::jmin (left, removeMaxWidth), buttonHeight };
    return buttons;
}

std::vector<juce::Rectangle<int>> editionButtons (juce::Rectangle<float> editionsRow, int count)
{
    const auto row = editionsRow.toNearestInt();
    std::vector<juce::Rectangle<int>> buttons;
    auto x = row.getX();

    for (int i = 0; i < count; ++i)
    {
        // Buttons that no longer fit are narrowed, down to a width of 0, but still returned, so
        // the result has one entry per button. In a row 400 wide the widths are 180, 180, 24 and
        // then 0.
        const auto width = juce::jmin (juce::jmax (0, row.getRight() - x), editionMaxWidth);
        buttons.emplace_back (x, row.getY(), width, buttonHeight);
        x += width + buttonGap;
    }

    return buttons;
}

juce::StringArray paragraphs (const juce::String& description)
{
    juce::StringArray lines;
    lines.addLines (description);
    lines.trim();
    // Blank lines in the description disappear here; the space between paragraphs comes from
    // paragraphGap instead.
    lines.removeEmptyStrings();
    return lines;
}

Page layoutPage (const Catalog::Product& product, int selectedPicture, int width, int editionButtonCount,
                 const std::vector<std::pair<juce::String, juce::String>>& facts)
{
    Page page;
    page.width = width;
    page.columns = LayoutGrid::columns (width);
    const auto leftWidth = page.columns.leftWidth;

    // An index outside the product's pictures becomes null, which gives the large picture its
    // default proportions.
    const auto* selected = juce::isPositiveAndBelow (selectedPicture, (int) product.pictures.size())
                             ? &product.pictures[(size_t) selectedPicture]
                             : nullptr;
    auto& gallery = page.gallery;
    // The height depends on the selected picture, so another selection can move the caption,
    // thumbnails and description, and change the page's height.
    gallery.largePicture = largePicture (leftWidth, selected);
    gallery.caption = { 0, gallery.largePicture.getBottom() + captionGap, leftWidth, captionHeight };

    const auto strip = thumbnails (product.pictures, leftWidth, gallery.caption.getBottom() + captionGap);
    gallery.thumbnails = strip.rects;
    gallery.bounds = { 0, 0, leftWidth, strip.bottom };

    auto leftY = (float) strip.bottom + LayoutGrid::sectionGap;
    page.headings.push_back ({ PageText::aboutHeading (product), { 0.0f, leftY, (float) leftWidth, LayoutGrid::headingHeight } });
    leftY += headingToParagraphs;

    for (const auto& paragraph : paragraphs (product.description))
    {
        page.blocks.push_back (makeBlock (paragraph, PageTypography::description(), { 0.0f, leftY }, (float) leftWidth, false));
        leftY = page.blocks.back().area.getBottom() + paragraphGap;
    }

    // Laid out before the rows below it, since its wrapped height decides where the status row
    // starts.
    page.tagline = makeBlock (product.tagline, PageTypography::tagline(), taglinePosition (page.columns),
                              (float) page.columns.rightWidth, false);

    const auto rows = productRows (page.columns, page.tagline.area.getHeight(), editionButtonCount > 0);
    page.header = rows.header;
    page.actions = actionsBlock (rows, editionButtonCount);

    // From here each section starts where the one before ended, so the order of these calls is the
    // order on the page.
    auto rightY = rows.bottom;
    rightY = addSection (page, PageText::featuresHeading, product.features, rightY);
    rightY = addFacts (page, facts, rightY);
    // The current version's notes come before the versions the user may go back to.
    rightY = addSection (page, PageText::whatsNewHeading, product.whatsNew, rightY);
    rightY = addEarlier (page, product.earlier, rightY);

    // The column that reaches lower sets the height, rounded up so that a fractional bottom is not
    // cut off. The left position still includes the gap after its last paragraph.
    page.height = (int) std::ceil (juce::jmax (rightY, leftY) + pageBottomMargin);
    return page;
}

LightboxAreas lightboxAreas (int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // Windows narrower than both side margins, 152 pixels together, get bands of no width rather
    // than a negative one.
    const auto bandWidth = juce::jmax (0.0f, w - 2.0f * lightboxMargin);

    // The arrows sit in the middle of the side margins.
    LightboxAreas areas;
    areas.picture = { lightboxMargin, lightboxTopBand, bandWidth, juce::jmax (0.0f, h - (lightboxTopBand + lightboxBottomBand)) };
    areas.topBand = { lightboxMargin, 0.0f, bandWidth, juce::jmin (h, lightboxTopBand) };
    // In a window lower than the band, the band shrinks to the window's height, so its top stays
    // at 0.
    const auto bottomHeight = juce::jmin (h, lightboxBottomBand);
    areas.bottomBand = { lightboxMargin, h - bottomHeight, bandWidth, bottomHeight };
    // Centred on the picture area, not the window, because the two bands differ in height. In a
    // window of 1000 by 700 the picture runs from 36 to 636, and the arrows sit at x = 38 and 962,
    // y = 336.
    areas.previousArrow = { lightboxMargin / 2.0f, areas.picture.getCentreY() };
    areas.nextArrow = { w - lightboxMargin / 2.0f, areas.picture.getCentreY() };
    return areas;
}

int lightboxArrowAt (const LightboxAreas& areas, juce::Point<float> point)
{
    const auto around = [] (juce::Point<float> centre) {
        return juce::Rectangle<float> (arrowTarget, arrowTarget).withCentre (centre);
    };

    // The square reaches from x = 8 to 68, which stays clear of the picture starting at 76. The
    // previous arrow is tested first, so it wins where the two squares overlap in a window
    // narrower than 136.
    if (around (areas.previousArrow).contains (point))
        return -1;

    if (around (areas.nextArrow).contains (point))
        return 1;

    return 0;
}
}
