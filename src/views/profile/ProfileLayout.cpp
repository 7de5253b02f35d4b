/*
 * Works out every rectangle of the page from a width, some flags, counts and measured text sizes.
 * compute() runs from top to bottom, each part starting from the bottom of what is above it, first
 * in page coordinates. The left and right columns are stacked separately, and the full-width
 * sections start under the taller one. Only at the end are the parts shifted to be relative to
 * their own section. The constants below are pixels, and several depend on each other through the
 * sums in compute().
 */
#include "views/profile/ProfileLayout.h"

#include "views/look/LayoutGrid.h"

#include <cmath>

namespace
{
// The cards on the left: their padding, and the gap between the parts inside them and
// between the cards themselves.
constexpr int cardPadding = 22;
constexpr int partGap = 18;
constexpr int avatarSize = 72;

// The sign-in form.
constexpr int fieldHeight = 34;
constexpr int fieldGap = 10;
constexpr int formMaxWidth = 420;
constexpr int formToButtons = 14;
constexpr int buttonRowHeight = 38;
constexpr int linkGap = 10;
constexpr float messageGap = 10.0f;
constexpr int messageMaxWidth = 520;
constexpr float messageHeight = 44.0f;

// The credits card.
constexpr float balanceHeight = 64.0f;
constexpr int balanceToPacks = 16;
constexpr int packMinWidth = 200;  // narrower, the packs stack
constexpr int packMaxWidth = 230;
constexpr int packGap = 10;
constexpr int packHeight = 36;
constexpr int packStackGap = 8;
constexpr int packsToNote = 12;

// "THIS COMPUTER": its heading a little down from the top, so it lines up with the cards'.
constexpr float computerLabelTop = 6.0f;
constexpr float computerRowsTop = 28.0f;

// "MY PLUGINS" and the products under it.
constexpr float pluginsGap = 34.0f;
constexpr float groupGap = 26.0f;
constexpr float labelToTiles = 26.0f;
constexpr float labelToRows = 24.0f;
constexpr float tileGap = 14.0f;
constexpr float tileHeight = 92.0f;
constexpr int productColumnWidth = 300;
constexpr int productColumnGap = 8;
constexpr int rowHeight = 52;
constexpr int rowPitch = rowHeight + productColumnGap;

/** Lays one group of product rows out from `top`, filling columns left to right. */
std::vector<juce::Rectangle<float>> rowsFrom (float top, int count, int width)
{
    const auto columns = ProfileLayout::productColumns (width);
    const auto columnWidth = (float) (width - productColumnGap * (columns - 1)) / (float) columns;

    std::vector<juce::Rectangle<float>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back ({ (float) (i % columns) * (columnWidth + (float) productColumnGap), top + (float) ((i / columns) * rowPitch),
                          columnWidth, (float) rowHeight });
    return rows;
}

/** A part moved from the page to its section's top left; a hidden part stays an empty
    rectangle at the origin. */
template <typename Value>
juce::Rectangle<Value> inside (juce::Rectangle<int> bounds, juce::Rectangle<Value> part)
{
    // Without this check a hidden part would be shifted to some negative position and no longer
    // equal an empty rectangle. A part with a position but no height, such as the message box
    // without a message, is shifted like the others.
    if (part == juce::Rectangle<Value>())
        return part;
    return part - juce::Point<Value> ((Value) bounds.getX(), (Value) bounds.getY());
}

template <typename Value>
void moveAll (juce::Rectangle<int> bounds, std::initializer_list<juce::Rectangle<Value>*> parts)
{
    for (auto* part : parts)
        *part = inside (bounds, *part);
}

template <typename Parts>
void moveEach (juce::Rectangle<int> bounds, Parts& parts)
{
    for (auto& part : parts)
        part = inside (bounds, part);
}

// These overloads leave `bounds` itself in page coordinates. Each may run only once per layout, as
// a second call would shift the parts again. A new part must be added to its list here, or it
// stays where it was on the page.
void moveIntoSection (ProfileLayout::AccountParts& p)
{
    moveAll<float> (p.bounds, { &p.card, &p.avatar, &p.header, &p.intro, &p.messageBox, &p.note });
    moveAll<int> (p.bounds, { &p.nameField, &p.emailField, &p.passwordField, &p.testerField,
                              &p.buttonRow, &p.submitButton, &p.modeLink, &p.signOutButton });
}

void moveIntoSection (ProfileLayout::CreditsParts& p)
{
    moveAll<float> (p.bounds, { &p.card, &p.balance, &p.note });
    moveEach (p.bounds, p.packButtons);
}

void moveIntoSection (ProfileLayout::ComputerParts& p)
{
    moveAll<float> (p.bounds, { &p.label });
    moveEach (p.bounds, p.rows);
}

void moveIntoSection (ProfileLayout::TileParts& p)
{
    moveAll<float> (p.bounds, { &p.label });
    moveEach (p.bounds, p.tiles);
}

void moveIntoSection (ProfileLayout::ProductParts& p)
{
    moveAll<float> (p.bounds, { &p.installedLabel, &p.notInstalledLabel });
    moveEach (p.bounds, p.installedRows);
    moveEach (p.bounds, p.notInstalledRows);
}
}

// compute() uses this same width for its paragraphs, so a height measured at it beforehand fits
// the rectangle given later.
int ProfileLayout::innerWidthFor (int width)
{
    return LayoutGrid::columns (juce::jmax (0, width)).leftWidth - 2 * cardPadding;
}

int ProfileLayout::productColumns (int width)
{
    // n columns need 300n + 8(n - 1), so adding one gap to the width lets it be divided by 308. A
    // width of 915 gives 2 columns and 916 gives 3; anything narrower than one column still gives
    // 1.
    return juce::jmax (1, (width + productColumnGap) / (productColumnWidth + productColumnGap));
}

ProfileLayout ProfileLayout::compute (const Input& in)
{
    ProfileLayout out;
    // A negative width counts as 0, as in innerWidthFor.
    const auto width = juce::jmax (0, in.width);
    const auto columns = LayoutGrid::columns (width);

    out.leftWidth = columns.leftWidth;
    out.innerWidth = innerWidthFor (width);
    const auto left = out.leftWidth;
    const auto inner = out.innerWidth;
    const auto padding = (float) cardPadding;

    // Everything is worked out on the page first, then moved into its section.
    auto& account = out.account;
    const auto headerX = cardPadding + avatarSize + partGap;
    account.avatar = { padding, padding, (float) avatarSize, (float) avatarSize };
    // The header starts at 112, past the avatar and a gap, and loses those same 90 pixels in
    // width, so it ends level with the intro's right edge.
    account.header = { (float) headerX, padding, (float) (inner - (avatarSize + partGap)), (float) avatarSize };
    account.intro = { padding, (float) (cardPadding + avatarSize + partGap), (float) inner, in.introHeight };
    auto bottom = account.intro.getBottom();

    if (in.signedIn)
    {
        // Rounded up so that whole-pixel buttons never overlap an intro of fractional height: a
        // bottom of 145.4 puts the row at 164.
        account.buttonRow = { cardPadding, (int) std::ceil (bottom) + partGap, inner, buttonRowHeight };
        account.signOutButton = account.buttonRow.withWidth (juce::jmin (inner, in.signOutWidth));
        bottom = (float) account.buttonRow.getBottom();
    }
    else
    {
        const auto showName = in.createMode;
        const auto showTester = in.createMode && in.testerFieldShown;
        // Email and password are always there; create mode adds the name and, if asked for, the
        // tester field.
        const auto fieldCount = 2 + (showName ? 1 : 0) + (showTester ? 1 : 0);
        const auto formTop = (int) std::ceil (bottom) + partGap;
        const auto formWidth = juce::jmin (inner, formMaxWidth);

        auto y = formTop;
        // Hands out the next field and moves y on by 44. The calls below set the order from top to
        // bottom, and a field that is skipped takes no space and stays empty.
        auto nextField = [&] { juce::Rectangle<int> r { cardPadding, y, formWidth, fieldHeight }; y += fieldHeight + fieldGap; return r; };
        if (showName)
            account.nameField = nextField();
        account.emailField = nextField();
        account.passwordField = nextField();
        if (showTester)
            account.testerField = nextField();

        // Worked out from the count because y already includes a gap after the last field. Three
        // fields take 3 * 34 + 2 * 10 = 122.
        const auto formHeight = fieldCount * fieldHeight + (fieldCount - 1) * fieldGap;
        account.buttonRow = { cardPadding, formTop + formHeight + formToButtons, inner, buttonRowHeight };
        account.submitButton = account.buttonRow.withWidth (juce::jmin (inner, in.submitWidth));
        // The link gets its own width or what the submit button leaves. With an inner width of 300
        // and a submit button of 160, that is 322 - 182 - 10 = 130. The inner jmax keeps the upper
        // limit from falling below 0 when the submit button fills the row.
        account.modeLink = account.buttonRow.withX (account.submitButton.getRight() + linkGap)
                               .withWidth (juce::jlimit (0, juce::jmax (0, account.buttonRow.getRight() - account.submitButton.getRight() - linkGap),
                                                         in.modeLinkWidth));

        // Without a message the box has no height but both gaps remain, so the note starts 20
        // below the buttons, and 64 below them with a message.
        account.messageBox = { padding, (float) account.buttonRow.getBottom() + messageGap, (float) juce::jmin (inner, messageMaxWidth),
                               in.hasMessage ? messageHeight : 0.0f };
        account.note = { padding, account.messageBox.getBottom() + messageGap, (float) inner, in.noteHeight };
        bottom = account.note.getBottom();
    }

    // The card is sized last, from the bottom of whichever branch ran.
    account.card = { 0.0f, 0.0f, (float) left, bottom + padding };
    account.bounds = LayoutGrid::evenBounds (account.card);
    auto leftBottom = account.card.getBottom();

    if (in.signedIn)
    {
        auto& credits = out.credits;
        const auto top = leftBottom + (float) partGap;
        credits.balance = { padding, top + padding, (float) inner, balanceHeight };

        const auto packsTop = (int) std::ceil (credits.balance.getBottom()) + balanceToPacks;
        // Stays 0 when the packs are hidden or there are none, and the note moves up under the
        // balance.
        auto packsHeight = 0;
        if (in.packsShown && in.packCount > 0)
        {
            // The test doesn't count the gaps: three packs in 600 pass with exactly 200 each, and
            // the buttons then come out 193 wide.
            const auto oneRow = inner / in.packCount >= packMinWidth;
            if (oneRow)
            {
                // The cap of 230 leaves the row's right end free when there are few packs.
                const auto buttonWidth = juce::jmin (packMaxWidth, (inner - packGap * (in.packCount - 1)) / in.packCount);
                for (int i = 0; i < in.packCount; ++i)
                    credits.packButtons.push_back ({ cardPadding + i * (buttonWidth + packGap), packsTop, buttonWidth, packHeight });
                packsHeight = packHeight;
            }
            else
            {
                for (int i = 0; i < in.packCount; ++i)
                    credits.packButtons.push_back ({ cardPadding, packsTop + i * (packHeight + packStackGap), inner, packHeight });
                // The gap after the last button is taken off: three stacked packs take 3 * 44 - 8
                // = 124.
                packsHeight = in.packCount * (packHeight + packStackGap) - packStackGap;
            }
        }

        credits.note = { padding, (float) (packsTop + packsHeight + packsToNote), (float) inner, in.creditsNoteHeight };
        credits.card = { 0.0f, top, (float) left, credits.note.getBottom() + padding - top };
        credits.bounds = LayoutGrid::evenBounds (credits.card);
        // Moves the left column's end down, which the plugins section below depends on.
        leftBottom = credits.card.getBottom();
    }

    // "THIS COMPUTER" on the right.
    auto& computer = out.computer;
    const auto rightX = (float) columns.rightX;
    const auto rightWidth = (float) columns.rightWidth;
    const auto rowHeightOfTable = LayoutGrid::tableRowHeight;
    computer.label = { rightX, computerLabelTop, rightWidth, LayoutGrid::headingHeight };
    for (int i = 0; i < in.infoRowCount; ++i)
        computer.rows.push_back ({ rightX, computerRowsTop + rowHeightOfTable * (float) i, rightWidth, rowHeightOfTable });
    const auto rightBottom = computerRowsTop + rowHeightOfTable * (float) in.infoRowCount;
    // The label's rectangle is stretched down to the last row, so the section covers both.
    computer.bounds = LayoutGrid::evenBounds (computer.label.withBottom (rightBottom));

    // "MY PLUGINS" across the whole width.
    auto& plugins = out.plugins;
    // Starts under the taller of the two columns, so neither can run into it.
    plugins.label = { 0.0f, juce::jmax (rightBottom, leftBottom) + pluginsGap, (float) width, LayoutGrid::headingHeight };
    // Four tiles share the width left by three gaps: 1000 gives (1000 - 42) / 4 = 239.5 each.
    const auto tileWidth = ((float) width - 3 * tileGap) / 4.0f;
    for (size_t i = 0; i < plugins.tiles.size(); ++i)
        plugins.tiles[i] = { (float) i * (tileWidth + tileGap), plugins.label.getY() + labelToTiles, tileWidth, tileHeight };
    auto contentBottom = plugins.tiles[0].getBottom();
    plugins.bounds = LayoutGrid::evenBounds (plugins.label.withBottom (contentBottom));

    auto& products = out.products;
    // Places a group under the content so far and moves contentBottom to its end. An empty group
    // returns early, leaving its label empty and taking no space; that also guarantees rows.back()
    // has a row to return.
    auto addGroup = [&] (int count, juce::Rectangle<float>& label, std::vector<juce::Rectangle<float>>& rows) {
        if (count <= 0)
            return;
        label = { 0.0f, contentBottom + groupGap, (float) width, LayoutGrid::headingHeight };
        rows = rowsFrom (label.getY() + labelToRows, count, width);
        contentBottom = rows.back().getBottom();
    };
    // Taken before the groups move contentBottom. It is where the first group that has products
    // puts its label.
    const auto productsTop = contentBottom + groupGap;
    addGroup (in.installedCount, products.installedLabel, products.installedRows);
    addGroup (in.notInstalledCount, products.notInstalledLabel, products.notInstalledRows);
    out.height = (int) std::ceil (contentBottom);
    // With no products contentBottom hasn't moved and is still above productsTop, so the section
    // gets zero height at the page's end.
    products.bounds = contentBottom > productsTop
                        ? LayoutGrid::evenBounds ({ 0.0f, productsTop, (float) width, contentBottom - productsTop })
                        : juce::Rectangle<int> (0, out.height, width, 0);

    // Left until now because the sums above compare positions across sections, which only works
    // while all are in page coordinates.
    moveIntoSection (out.account);
    moveIntoSection (out.credits);
    moveIntoSection (out.computer);
    moveIntoSection (out.plugins);
    moveIntoSection (out.products);
    return out;
}

float ProfileLayout::paragraphHeight (const juce::String& text, const juce::Font& font, float width)
{
    // The colour has no bearing on the height. The credits card draws its note through the same
    // LayoutGrid::paragraph, so the measured and drawn line breaks agree at equal widths.
    return LayoutGrid::paragraph (text, font, juce::Colours::black, width).getHeight();
}
