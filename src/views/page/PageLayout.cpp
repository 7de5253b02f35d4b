#include "views/page/PageLayout.h"

#include "views/look/Fonts.h"
#include "views/look/Palette.h"
#include "views/page/PageText.h"

namespace PageLayout
{
namespace
{
    constexpr int thumbnailHeight = 62;
    constexpr int thumbnailGap = 8;
    constexpr int thumbnailRowStep = 70;
    constexpr float headingHeight = 14.0f;
    constexpr float factRowHeight = 30.0f;

    TextBlock makeBlock (const juce::String& text, const juce::Font& font, juce::Colour colour, float lineSpacing,
                         juce::Point<float> topLeft, float width, bool bulleted)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::topLeft);
        attributed.setWordWrap (juce::AttributedString::byWord);
        attributed.setLineSpacing (lineSpacing);
        attributed.append (text, font, colour);

        TextBlock block;
        block.text.createLayout (attributed, width);
        block.area = { topLeft.x, topLeft.y, width, block.text.getHeight() };
        block.bulleted = bulleted;
        return block;
    }

    // A right-column section's heading, 28 below what came before; returns where its items start.
    float addHeading (Page& page, const juce::String& title, float y)
    {
        y += 28.0f;
        page.headings.push_back ({ title, { (float) page.columns.rightX, y, (float) page.columns.rightWidth, headingHeight } });
        return y + 24.0f;
    }

    // A bulleted item of the right column: 18 in, with room for its dot on the left.
    TextBlock bulletItem (const Page& page, const juce::String& text, juce::Colour colour, float y)
    {
        const auto font = Fonts::uiFont (13.0f);
        return makeBlock (text, font, colour, 0.42f * font.getHeight(), { (float) page.columns.rightX + 18.0f, y },
                          juce::jmax (0.0f, (float) page.columns.rightWidth - 18.0f), true);
    }

    // A heading and its bulleted items; a section without items takes no room at all.
    float addSection (Page& page, const juce::String& title, const juce::StringArray& items, float y)
    {
        if (items.isEmpty())
            return y;

        y = addHeading (page, title, y);
        for (const auto& item : items)
        {
            page.blocks.push_back (bulletItem (page, item, Palette::ink, y));
            y = page.blocks.back().area.getBottom() + 7.0f;
        }

        return y;
    }

    // The smallest whole-pixel rectangle around an area, starting on even coordinates. The
    // blocks round their text boxes half to even; shifted by an even number of pixels, a box
    // rounds to the same pixels in a block as it would on the page.
    juce::Rectangle<int> evenContainer (juce::Rectangle<float> area)
    {
        auto bounds = area.getSmallestIntegerContainer();
        return bounds.withLeft (bounds.getX() & ~1).withTop (bounds.getY() & ~1);
    }

    float addFacts (Page& page, const std::vector<std::pair<juce::String, juce::String>>& facts, float y)
    {
        const auto x = (float) page.columns.rightX;
        const auto width = (float) page.columns.rightWidth;

        y += 28.0f;
        page.headings.push_back ({ "AT A GLANCE", { x, y, width, headingHeight } });
        y += 20.0f;

        if (facts.empty())
            return y;

        // One pixel more than the rows, for the line under the last one.
        const auto tableArea = juce::Rectangle<float> (x, y, width, (float) facts.size() * factRowHeight + 1.0f);
        page.facts.bounds = evenContainer (tableArea);
        const auto origin = page.facts.bounds.getPosition().toFloat();

        for (const auto& [label, value] : facts)
        {
            page.facts.rows.push_back ({ label, value, juce::Rectangle<float> (x, y, width, factRowHeight) - origin });
            y += factRowHeight;
        }

        return y;
    }

    float addEarlier (Page& page, const std::vector<Catalog::EarlierVersion>& versions, float y)
    {
        if (versions.empty())
            return y;

        const auto x = (float) page.columns.rightX;
        const auto width = (float) page.columns.rightWidth;
        y = addHeading (page, "EARLIER VERSIONS", y);

        const auto top = y;
        std::vector<EarlierRow> rows;
        for (const auto& version : versions)
        {
            EarlierRow row;
            row.version = version.version;
            row.title = PageText::earlierTitle (version);
            row.titleArea = { x, y, width, 18.0f };
            y += 24.0f;

            for (const auto& note : version.whatsNew)
            {
                row.notes.push_back (bulletItem (page, note, Palette::secondaryInk(), y));
                y = row.notes.back().area.getBottom() + 5.0f;
            }

            row.button = juce::Rectangle<float> (x, y + 4.0f, juce::jmin (width, 160.0f), 30.0f).toNearestInt();
            y += 4.0f + 30.0f + 18.0f;
            rows.push_back (std::move (row));
        }

        // Everything moves into the section's coordinates by its whole-pixel origin.
        page.earlier.bounds = evenContainer ({ x, top, width, y - top });
        const auto origin = page.earlier.bounds.getPosition();
        for (auto& row : rows)
        {
            row.titleArea -= origin.toFloat();
            for (auto& note : row.notes)
                note.area -= origin.toFloat();
            row.button -= origin;
        }
        page.earlier.rows = std::move (rows);
        return y - 18.0f;
    }

    Actions actionsBlock (const ProductRows& rows, int editionButtonCount)
    {
        auto area = rows.status.getUnion (rows.buttons);

        if (! rows.editions.isEmpty())
            area = area.getUnion (rows.editions);

        // The rows sit at fractions of a pixel; the buttons are rounded on the page first,
        // then moved by the block's whole-pixel origin, so nothing shifts.
        Actions block;
        block.bounds = evenContainer (area);
        const auto origin = block.bounds.getPosition();
        block.status = rows.status - origin.toFloat();

        const auto buttons = actionButtons (rows.buttons);
        block.action = buttons.action - origin;
        block.remove = buttons.remove - origin;

        for (const auto& button : editionButtons (rows.editions, editionButtonCount))
            block.editions.push_back (button - origin);

        return block;
    }
}

Columns columns (int pageWidth)
{
    Columns result;
    result.leftWidth = juce::jlimit (380, 800, juce::roundToInt (0.58 * pageWidth));
    result.rightX = result.leftWidth + 36;
    result.rightWidth = juce::jmax (220, pageWidth - result.leftWidth - 36);
    return result;
}

float pictureRatio (const Catalog::Picture* picture)
{
    if (picture == nullptr || picture->width <= 0)
        return defaultPictureRatio;

    return (float) picture->height / (float) picture->width;
}

juce::Rectangle<int> largePicture (int leftWidth, const Catalog::Picture* selected)
{
    return { 0, 0, leftWidth, juce::roundToInt ((float) leftWidth * pictureRatio (selected)) };
}

ThumbnailStrip thumbnails (const std::vector<Catalog::Picture>& pictures, int leftWidth, int top)
{
    ThumbnailStrip strip;
    strip.bottom = top;

    if (pictures.size() < 2)
        return strip;

    int x = 0;
    int y = top;

    for (const auto& picture : pictures)
    {
        const auto aspect = picture.height < 1 ? 1.6 : (double) picture.width / (double) picture.height;
        const auto width = juce::roundToInt (thumbnailHeight * aspect);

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

ProductRows productRows (const Columns& columns, float taglineHeight, bool hasEditionButtons)
{
    const auto x = (float) columns.rightX;
    const auto width = (float) columns.rightWidth;

    ProductRows rows;
    rows.header = { columns.rightX, 2, columns.rightWidth, 72 };
    rows.tagline = { x, 88.0f };

    auto y = 88.0f + taglineHeight + 18.0f;
    rows.status = { x, y, width, 22.0f };
    rows.buttons = { x, y + 34.0f, width, 40.0f };
    y += 74.0f;

    if (hasEditionButtons)
    {
        rows.editions = { x, y + 10.0f, width, 40.0f };
        y += 50.0f;
    }

    rows.bottom = y;
    return rows;
}

ActionButtons actionButtons (juce::Rectangle<float> buttonsRow)
{
    const auto row = buttonsRow.toNearestInt();
    const auto actionWidth = juce::jmin (row.getWidth(), 180);
    const auto left = juce::jmax (0, row.getWidth() - actionWidth - 8);

    ActionButtons buttons;
    buttons.action = { row.getX(), row.getY(), actionWidth, 40 };
    buttons.remove = { row.getX() + actionWidth + 8, row.getY(), juce::jmin (left, 104), 40 };
    return buttons;
}

std::vector<juce::Rectangle<int>> editionButtons (juce::Rectangle<float> editionsRow, int count)
{
    const auto row = editionsRow.toNearestInt();
    std::vector<juce::Rectangle<int>> buttons;
    auto x = row.getX();

    for (int i = 0; i < count; ++i)
    {
        const auto width = juce::jmin (juce::jmax (0, row.getRight() - x), 180);
        buttons.emplace_back (x, row.getY(), width, 40);
        x += width + 8;
    }

    return buttons;
}

juce::StringArray paragraphs (const juce::String& description)
{
    juce::StringArray lines;
    lines.addLines (description);
    lines.trim();
    lines.removeEmptyStrings();
    return lines;
}

Page layoutPage (const Catalog::Product& product, int selectedPicture, int width, int editionButtonCount,
                 const std::vector<std::pair<juce::String, juce::String>>& facts)
{
    Page page;
    page.width = width;
    page.columns = columns (width);
    const auto leftWidth = page.columns.leftWidth;

    const auto* selected = juce::isPositiveAndBelow (selectedPicture, (int) product.pictures.size())
                             ? &product.pictures[(size_t) selectedPicture]
                             : nullptr;
    auto& gallery = page.gallery;
    gallery.largePicture = largePicture (leftWidth, selected);
    gallery.caption = { 0, gallery.largePicture.getHeight() + 10, leftWidth, 18 };

    const auto strip = thumbnails (product.pictures, leftWidth, gallery.largePicture.getHeight() + 38);
    gallery.thumbnails = strip.rects;
    gallery.bounds = { 0, 0, leftWidth, strip.bottom };

    auto leftY = (float) strip.bottom + 28.0f;
    page.headings.push_back ({ "ABOUT " + product.name.toUpperCase(), { 0.0f, leftY, (float) leftWidth, headingHeight } });
    leftY += 26.0f;

    const auto descriptionFont = Fonts::uiFont (14.0f);

    for (const auto& paragraph : paragraphs (product.description))
    {
        page.blocks.push_back (makeBlock (paragraph, descriptionFont, Palette::secondaryInk(),
                                          0.42f * descriptionFont.getHeight(), { 0.0f, leftY }, (float) leftWidth, false));
        leftY = page.blocks.back().area.getBottom() + 14.0f;
    }

    page.tagline = makeBlock (product.tagline, Fonts::uiFont (16.0f), Palette::ink, 5.0f,
                              { (float) page.columns.rightX, 88.0f }, (float) page.columns.rightWidth, false);

    const auto rows = productRows (page.columns, page.tagline.area.getHeight(), editionButtonCount > 0);
    page.header = rows.header;
    page.actions = actionsBlock (rows, editionButtonCount);

    auto rightY = rows.bottom;
    rightY = addSection (page, "WHAT'S INSIDE", product.features, rightY);
    rightY = addFacts (page, facts, rightY);
    // The current version's notes come before the versions the user may go back to.
    rightY = addSection (page, "WHAT'S NEW", product.whatsNew, rightY);
    rightY = addEarlier (page, product.earlier, rightY);

    page.height = (int) std::ceil (juce::jmax (rightY, leftY) + 24.0f);
    return page;
}

LightboxAreas lightboxAreas (int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto bandWidth = juce::jmax (0.0f, w - 152.0f);

    LightboxAreas areas;
    areas.picture = { 76.0f, 36.0f, bandWidth, juce::jmax (0.0f, h - 100.0f) };
    areas.topBand = { 76.0f, 0.0f, bandWidth, juce::jmin (h, 36.0f) };
    const auto bottomHeight = juce::jmin (h, 64.0f);
    areas.bottomBand = { 76.0f, h - bottomHeight, bandWidth, bottomHeight };
    areas.previousArrow = { 38.0f, areas.picture.getCentreY() };
    areas.nextArrow = { w - 38.0f, areas.picture.getCentreY() };
    return areas;
}

int lightboxArrowAt (const LightboxAreas& areas, juce::Point<float> point)
{
    const auto around = [] (juce::Point<float> centre) {
        return juce::Rectangle<float> (60.0f, 60.0f).withCentre (centre);
    };

    if (around (areas.previousArrow).contains (point))
        return -1;

    if (around (areas.nextArrow).contains (point))
        return 1;

    return 0;
}
}
