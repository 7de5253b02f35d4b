/*
 * Works out where the parts of the product and Studio cards go, and which texts, colours and
 * button states they show, purely from the sizes and values passed in. The product card is divided
 * by height: its text part is fixed, the picture gets what remains, and the buttons, placed from
 * the right edge inwards, decide how much width the status row may use. The Studio card is divided
 * by width first, into picture and text side, and its rows then draw on one shared budget of
 * height. Sizes are clamped in many places so that a cramped card gets narrower or empty
 * rectangles instead of negative ones.
 */
#include "views/grid/CardLayout.h"

#include "local/Versions.h"
#include "views/look/Fonts.h"
#include "views/look/Palette.h"

#include <algorithm>

namespace
{
// Spelled as UTF-8 bytes and decoded explicitly, because juce::String's plain char constructor
// expects ASCII.
const juce::String middleDot = juce::String::fromUTF8 ("\xc2\xb7");

// An installed product can have an empty version, so every text here that follows "Installed" with
// a version goes through this.
juce::String versionText (const InstalledProduct& installed)
{
    return installed.version.isNotEmpty() ? installed.version : juce::String ("(version unknown)");
}

// The product card: the picture on top, then the mark, kind line and name beside it, the
// tagline, and the status row with the buttons at the bottom.
constexpr int productTextHeight = 138;  // all but the picture
constexpr int cardMargin = 14;
constexpr int cardBottomMargin = 12;
constexpr int cardButtonHeight = 26;
constexpr int actionButtonWidth = 108;
constexpr int removeButtonWidth = 78;
constexpr int cardButtonGap = 6;
constexpr float statusToButtons = 8.0f;
constexpr float statusRowHeight = 30.0f;
constexpr float markSize = 38.0f;
constexpr float markToTitle = 11.0f;
constexpr float kindLineHeight = 15.0f;
constexpr float markToTagline = 6.0f;

// The Studio card: the picture on the left (none on a narrow card), the text column beside
// it and a band of buttons along the column's bottom. The card's border is a pixel wide on
// each side, hence the 2s, halves and 1s.
constexpr float studioTextMinWidth = 560.0f;  // the picture leaves the text at least this
constexpr float studioPictureShare = 0.44f;
constexpr float studioPictureMinWidth = 220.0f;  // narrower, no picture at all
constexpr int studioButtonsLeftInset = 25;
constexpr int studioButtonsRightInset = 23;
constexpr int studioButtonsFromBottom = 55;
constexpr int studioButtonHeight = 34;
constexpr int studioButtonGap = 10;
constexpr int primaryButtonWidth = 164;
constexpr int proButtonWidth = 156;
constexpr float studioTextInset = 24.0f;
constexpr float studioTextTop = 20.5f;
constexpr float studioButtonBand = 41.0f;
constexpr float studioTextBottomMargin = 44.0f;
constexpr float eyebrowHeight = 16.0f;
constexpr float studioTitleHeight = 34.0f;
constexpr float studioTaglineHeight = 20.0f;
constexpr float studioRowGap = 12.0f;
constexpr float editionsRowHeight = 58.0f;
constexpr float studioStatusHeight = 18.0f;
// Shared by progressBar and the Studio card's own bar, so both stay equally thick.
constexpr float barHeight = 6.0f;
// With this much or more left under the status line, the bar starts (10 - 6) / 2 = 2 pixels below
// it.
constexpr float barRoom = 10.0f;
constexpr float editionBoxGap = 10.0f;
constexpr float editionBoxPadding = 12.0f;
constexpr float editionNameTop = 9.0f;
constexpr float editionLineHeight = 20.0f;  // the edition's name, then the band of its pill

// The status row's pill and what follows it.
constexpr float pillHeight = 18.0f;
constexpr float pillGap = 8.0f;  // the most of the gap under the status line the bar is centred in

/** The next row of a column that runs out of height: each row gets its nominal height
    or whatever is left. */
struct ColumnCursor
{
    // `left` is the height still to be handed out and may start negative; take then returns rows
    // of height 0.
    float x, y, width, left;

    juce::Rectangle<float> take (float nominal)
    {
        // A row that doesn't fit is cut, and those after it get height 0 at the same y. With 11
        // left, a nominal 18 gives 11, and the next row gives 0.
        const float height = std::min (nominal, std::max (0.0f, left));
        const juce::Rectangle<float> row { x, y, width, height };
        y += height;
        left -= height;
        return row;
    }
};
}

namespace CardLayout
{
//==============================================================================
juce::String displayName (const Catalog::Product& product)
{
    const auto& name = product.name;
    const int firstSpace = name.indexOfChar (' ');
    // Without a space in the name this stays empty, which fails the test below and keeps the full
    // name.
    const auto rest = firstSpace >= 0 ? name.substring (firstSpace + 1) : juce::String();

    // The space added to the family stops a match on a mere word beginning. The space required in
    // the rest means two words or more remain: "Corvale Deep Pad" becomes "Deep Pad", while
    // "Corvale Pad" stays whole because only "Pad" would be left.
    if (name.startsWithIgnoreCase (product.family + " ") && rest.containsChar (' '))
        return rest;

    return name;
}

juce::String kindLine (const Catalog::Product& product)
{
    const auto kind = Catalog::kindName (product.kind);

    // Tested in both directions so that either word may be the longer one: a family "Effects" and
    // a kind "Effect" would still collapse to the family alone.
    if (product.family.startsWithIgnoreCase (kind) || kind.startsWithIgnoreCase (product.family))
        return product.family.toUpperCase();

    return product.family.toUpperCase() + "  " + middleDot + "  " + kind.toUpperCase();
}

juce::String productStatusText (const Catalog::Product& product, const InstalledProduct& installed)
{
    // These three cases need more than a version number, so their wording is left to
    // installedLine, which takes the product as well.
    if (! installed.present || installed.underOldName || installed.keptAt.isNotEmpty())
        return installedLine (product, installed);

    return "Installed " + versionText (installed);
}

juce::StringArray productStatusLines (const Catalog::Product& product, const InstalledProduct& installed)
{
    const auto full = productStatusText (product, installed);
    // Answered before the kept and installed forms, so a missing product can't fall back to a line
    // that says "Installed".
    if (! installed.present)
        return { full };
    if (showsKept (product, installed))
        return { full, keptAtText (installed), "Kept" };
    return { full, "Installed" };
}

// Relies on the caller's order: the first line that fits wins, so longer forms must come first.
// With 80 pixels of room a text 100 wide is accepted, and one 101 wide passes the turn to the
// next.
juce::String fitStatusLine (const juce::StringArray& lines, float room, const std::function<float (const juce::String&)>& widthOf)
{
    // A line may squeeze to 80 % before it counts as not fitting.
    for (const auto& text : lines)
        if (room >= 0.8f * widthOf (text))
            return text;
    return {};
}

juce::Font titleFont (const juce::String& title, float boxWidth, float startSize, float minimumSize)
{
    // Measured in capitals because they are wider than most small letters; measuring the title as
    // written could pick a size too large for the box.
    const auto capitals = title.toUpperCase();
    auto font = Fonts::displayFont (startSize, 0.16f);

    while (font.getHeight() > minimumSize && Fonts::textWidth (capitals, font) > boxWidth)
    {
        const float smaller = std::max (10.0f, font.getHeight() - 0.5f);

        // At a height of 10 or less the step can't shrink the font any more. Without this exit a
        // minimum below 10 and a title that is still too wide would loop forever.
        if (smaller >= font.getHeight())
            break;

        font = font.withHeight (smaller);
    }

    return font;
}

juce::String studioStatusLine (const Catalog::Product& studio, const InstalledProduct& installed, double progress,
                               bool isSoon, const juce::StringArray& ownedEditionIds, const juce::String& editionName)
{
    const auto dot = " " + middleDot + " ";

    // Progress comes first and hides every other state; 0.0 already counts as installing, so only
    // a negative value lets the lines below through.
    if (progress >= 0.0)
        return "Installing...";

    if (installed.present)
    {
        // Only a comparison result of -1 counts as behind the catalog. A copy found under its old
        // name gets the "is out" line whatever its version.
        if (! installed.underOldName && compareVersions (installed.version, studio.version) != -1)
            return "Installed " + versionText (installed) + dot + editionName + " on this computer";

        return "Installed " + versionText (installed) + dot + studio.version + " is out";
    }

    // Reached only when the Studio isn't installed, and ahead of the ownership test, so an owned
    // edition isn't mentioned while this applies.
    if (isSoon)
        return "Elvarin Studio opens to everyone early in 2027, the Lite edition free. Testers: sign in to install it now";

    if (! ownedEditionIds.isEmpty())
        return "Not installed" + dot + editionName + " is yours";

    return "Not installed" + dot + "Elvarin Studio Lite is free";
}

EditionBadge editionBadge (const Catalog::Edition& edition, bool isInstalledEdition, const juce::StringArray& ownedEditionIds)
{
    const bool isFree = edition.price <= 0.0;
    const bool isOwned = ownedEditionIds.contains (edition.id);
    // The launch text accompanies a price still to be paid, so free and owned editions drop it
    // even when the catalog has one.
    const bool showsLaunch = ! isFree && ! isOwned && edition.launch.isNotEmpty();

    // Being installed outranks free and owned: a free edition that is on this computer reads "ON
    // THIS COMPUTER", not "FREE". It can still show the launch text if it is paid and not owned.
    if (isInstalledEdition)
        return { "ON THIS COMPUTER", Palette::accent, showsLaunch };

    if (isFree)
        return { "FREE", Palette::green, false };

    if (isOwned)
        return { "OWNED", Palette::accent, false };

    return { formatPrice (edition.price), Palette::amber, showsLaunch };
}

ButtonState studioPrimaryButton (const ButtonState& fromRules, bool isOpening, bool canOpen, const juce::String& editionName)
{
    ButtonState button;
    button.colour = Palette::accent.getARGB();

    // Checked before canOpen, so a Studio that is starting isn't offered for opening again.
    // `enabled` is left at ButtonState's default here.
    if (isOpening)
    {
        button.kind = ButtonKind::opening;
        button.label = "Opening Studio...";
        button.tooltip = "Studio is starting";
        return button;
    }

    if (canOpen)
    {
        button.kind = ButtonKind::open;
        button.label = "Open Studio";
        button.tooltip = "Start Elvarin Studio (" + editionName + " on this computer)";
        button.enabled = true;
        return button;
    }

    // Replaces the whole state, the accent colour set above included; only the install and update
    // labels are then reworded, and other kinds keep theirs.
    button = fromRules;

    if (button.kind == ButtonKind::install)
        button.label = "Install Studio";
    else if (button.kind == ButtonKind::update)
        button.label = "Update Studio";

    return button;
}

//==============================================================================
ProductCardLayout layoutProductCard (int width, int height, bool showsAction, bool showsRemove)
{
    const float w = (float) width;
    const float h = (float) height;

    ProductCardLayout layout;
    // A 300 x 288 card gets a picture 288 - 138 = 150 high; a card of 138 or less gets none.
    layout.pictureHeight = std::max (0.0f, h - (float) productTextHeight);

    const int buttonTop = height - cardBottomMargin - cardButtonHeight;
    // Where the buttons start, placed right to left; the status row ends before it.
    int buttonsLeft = width - cardMargin;

    // The action button must be placed before the remove button, since each one starts from the
    // edge the last one left. At width 300 it runs from 178 to 286, and the remove button from 94
    // to 172.
    if (showsAction)
    {
        layout.actionButton = { buttonsLeft - actionButtonWidth, buttonTop, actionButtonWidth, cardButtonHeight };
        buttonsLeft = layout.actionButton.getX() - cardButtonGap;
    }

    if (showsRemove)
    {
        layout.removeButton = { buttonsLeft - removeButtonWidth, buttonTop, removeButtonWidth, cardButtonHeight };
        buttonsLeft = layout.removeButton.getX();
    }

    const float margin = (float) cardMargin;
    const float top = layout.pictureHeight + (float) cardBottomMargin;
    // On a card at least 138 high this is 138 - 24 = 114. Taking off the status row leaves a text
    // block of 84: 38 for the mark, 6 of gap and 40 for the tagline.
    const float contentHeight = std::max (0.0f, h - layout.pictureHeight - 2.0f * (float) cardBottomMargin);
    const float textBlock = std::max (0.0f, contentHeight - statusRowHeight);
    const float markRow = std::min (markSize, textBlock);

    layout.mark = { margin, top, std::max (0.0f, std::min (markSize, w - 2.0f * margin)), markRow };

    const float columnX = layout.mark.getRight() + markToTitle;
    const float columnWidth = std::max (0.0f, w - margin - columnX);
    layout.kindLine = { columnX, top, columnWidth, std::min (kindLineHeight, markRow) };
    layout.name = { columnX, top + kindLineHeight, columnWidth, std::max (0.0f, markRow - kindLineHeight) };
    layout.tagline = { margin, top + markRow + markToTagline, std::max (0.0f, w - 2.0f * margin),
                       std::max (0.0f, textBlock - markRow - markToTagline) };

    layout.statusRow = { margin, h - (float) cardBottomMargin - statusRowHeight, std::max (0.0f, w - 2.0f * margin),
                         std::min (statusRowHeight, contentHeight) };
    // With both buttons on a card 300 wide this is 94 - 8 - 14 = 72, and 264 with neither. It
    // isn't clamped and can turn negative on a narrow card (-8 at width 220), which
    // layoutStatusRow allows for.
    layout.statusWidth = (float) buttonsLeft - statusToButtons - layout.statusRow.getX();
    return layout;
}

StatusRowParts layoutStatusRow (juce::Rectangle<float> statusRow, float statusWidth, float pillWidth)
{
    const float room = std::max (0.0f, statusWidth);
    // The pill has first claim on the room; the rest gets what remains after the gap. With 72 of
    // room and a pill of 60, 72 - 60 - 8 = 4 pixels are left.
    const float pill = std::min (pillWidth, room);
    const float centreY = statusRow.getCentreY();

    StatusRowParts parts;
    parts.pill = { statusRow.getX(), centreY - pillHeight / 2.0f, pill, pillHeight };
    parts.rest = { parts.pill.getRight() + pillGap, statusRow.getY(), std::max (0.0f, room - pill - pillGap), statusRow.getHeight() };
    return parts;
}

juce::Rectangle<float> progressBar (juce::Rectangle<float> area)
{
    return { area.getX(), area.getCentreY() - barHeight / 2.0f, area.getWidth(), barHeight };
}

//==============================================================================
float studioPictureWidth (int width, int height)
{
    // At a height of 248, W - 560 is the smallest up to a width of 1000, then 0.44 W, and from
    // about 1128 the cap of 2 H = 496. The picture first appears at a width of 780, where 780 -
    // 560 = 220.
    const float pictureWidth = std::min ({ (float) width - studioTextMinWidth, studioPictureShare * (float) width, 2.0f * (float) height });
    return pictureWidth < studioPictureMinWidth ? 0.0f : pictureWidth;
}

StudioCardLayout layoutStudioCard (int width, int height, bool showsPrimary, bool showsPro, bool showsProAi)
{
    StudioCardLayout layout;
    layout.pictureWidth = studioPictureWidth (width, height);

    // Buttons sit in a band along the bottom of the text side.
    const int left = juce::roundToInt (std::min ((float) width - 2.0f, layout.pictureWidth)) + studioButtonsLeftInset;
    const int right = width - 2 - studioButtonsRightInset;
    const int top = height - studioButtonsFromBottom;
    int x = left;

    auto place = [&] (int nominal) -> juce::Rectangle<int> {
        // Buttons fill from the left and a hidden one takes no room, so the last ones shown are
        // squeezed first. At width 500 `left` is 25 and `right` 475: the third button starts at
        // 365 and gets 110 of its 156 pixels.
        const int buttonWidth = std::max (0, std::min (nominal, right - x));
        const juce::Rectangle<int> bounds { x, top, buttonWidth, studioButtonHeight };
        x += buttonWidth + studioButtonGap;
        return bounds;
    };

    if (showsPrimary)
        layout.primaryButton = place (primaryButtonWidth);
    if (showsPro)
        layout.proButton = place (proButtonWidth);
    if (showsProAi)
        layout.proAiButton = place (proButtonWidth);

    const float columnX = layout.pictureWidth + 0.5f + studioTextInset;
    const float columnWidth = std::max (0.0f, (float) width - 1.0f - layout.pictureWidth - 2.0f * studioTextInset);
    // At a height of 248 this is 248 - 41 - 44 = 163, while the rows and gaps below ask for 170,
    // so the status line at the end gets 11 of its 18. All of them fit from a height of 255.
    const float textHeight = std::max (0.0f, (float) height - studioButtonBand) - studioTextBottomMargin;
    ColumnCursor column { columnX, studioTextTop, columnWidth, textHeight };

    layout.eyebrow = column.take (eyebrowHeight);
    layout.title = column.take (studioTitleHeight);
    layout.tagline = column.take (studioTaglineHeight);
    // The returned rectangle is dropped on purpose: taking it moves the cursor on and uses up
    // height, which makes the gap.
    column.take (studioRowGap);
    layout.editions = column.take (editionsRowHeight);
    column.take (studioRowGap);
    layout.status = column.take (studioStatusHeight);

    // Below a full status line the bar sits in the gap; on a 248-high card there is none,
    // so it overlaps the line's lower part.
    const float barTop = layout.status.getBottom() + (std::min (std::max (0.0f, column.left), barRoom) - barHeight) / 2.0f;
    layout.progressBar = { columnX, barTop, columnWidth, barHeight };
    return layout;
}

std::vector<juce::Rectangle<float>> editionBoxes (juce::Rectangle<float> row, int count)
{
    std::vector<juce::Rectangle<float>> boxes;

    // Also keeps the division below from dividing by zero.
    if (count <= 0)
        return boxes;

    // There is one gap fewer than boxes: three in a row 511 wide are (511 - 20) / 3, about 163.7
    // each.
    const float boxWidth = std::max (0.0f, (row.getWidth() - editionBoxGap * (float) (count - 1)) / (float) count);

    for (int i = 0; i < count; ++i)
        boxes.push_back ({ row.getX() + (float) i * (boxWidth + editionBoxGap), row.getY(), boxWidth, row.getHeight() });

    return boxes;
}

EditionBoxParts layoutEditionBox (juce::Rectangle<float> box)
{
    const float innerWidth = std::max (0.0f, box.getWidth() - 2.0f * editionBoxPadding);
    // In a row 58 high the name covers 9 to 29 and the pill's band 29 to 49, leaving 9 below to
    // match the top.
    return { { box.getX() + editionBoxPadding, box.getY() + editionNameTop, innerWidth, editionLineHeight },
             { box.getX() + editionBoxPadding, box.getY() + (editionNameTop + editionLineHeight), innerWidth, editionLineHeight } };
}
}
