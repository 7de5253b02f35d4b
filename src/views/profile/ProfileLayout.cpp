#include "views/profile/ProfileLayout.h"

#include <cmath>

namespace
{
constexpr int cardPadding = 22;
constexpr int fieldHeight = 34;
constexpr int fieldGap = 10;
constexpr int rowPitch = 60;
constexpr int rowHeight = 52;

/** Lays one group of product rows out from `top`, filling columns left to right. */
std::vector<juce::Rectangle<float>> rowsFrom (float top, int count, int width)
{
    const auto columns = ProfileLayout::productColumns (width);
    const auto columnWidth = (float) (width - 8 * (columns - 1)) / (float) columns;

    std::vector<juce::Rectangle<float>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back ({ (float) (i % columns) * (columnWidth + 8.0f), top + (float) ((i / columns) * rowPitch),
                          columnWidth, (float) rowHeight });
    return rows;
}

/** A part moved from the page to its section's top left; a hidden part stays an empty
    rectangle at the origin. */
template <typename Value>
juce::Rectangle<Value> inside (juce::Rectangle<int> bounds, juce::Rectangle<Value> part)
{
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

juce::Rectangle<int> ProfileLayout::boundsAround (juce::Rectangle<float> area)
{
    const auto evenBelow = [] (int value) { return value - ((value % 2) + 2) % 2; };
    const auto container = area.getSmallestIntegerContainer();
    return juce::Rectangle<int>::leftTopRightBottom (evenBelow (container.getX()), evenBelow (container.getY()),
                                                     container.getRight(), container.getBottom());
}

int ProfileLayout::innerWidthFor (int width)
{
    return juce::jlimit (380, 800, juce::roundToInt (0.58 * juce::jmax (0, width))) - 44;
}

int ProfileLayout::productColumns (int width)
{
    return juce::jmax (1, (width + 8) / 308);
}

ProfileLayout ProfileLayout::compute (const Input& in)
{
    ProfileLayout out;
    const auto width = juce::jmax (0, in.width);

    out.innerWidth = innerWidthFor (width);
    out.leftWidth = out.innerWidth + 44;
    const auto left = out.leftWidth;
    const auto inner = out.innerWidth;

    // Everything is worked out on the page first, then moved into its section.
    auto& account = out.account;
    account.avatar = { 22.0f, 22.0f, 72.0f, 72.0f };
    account.header = { 112.0f, 22.0f, (float) (inner - 90), 72.0f };
    account.intro = { 22.0f, 112.0f, (float) inner, in.introHeight };
    auto bottom = account.intro.getBottom();

    if (in.signedIn)
    {
        account.buttonRow = { cardPadding, (int) std::ceil (bottom) + 18, inner, 38 };
        account.signOutButton = account.buttonRow.withWidth (juce::jmin (inner, in.signOutWidth));
        bottom = (float) account.buttonRow.getBottom();
    }
    else
    {
        const auto showName = in.createMode;
        const auto showTester = in.createMode && in.testerFieldShown;
        const auto fieldCount = 2 + (showName ? 1 : 0) + (showTester ? 1 : 0);
        const auto formTop = (int) std::ceil (bottom) + 18;
        const auto formWidth = juce::jmin (inner, 420);

        auto y = formTop;
        auto nextField = [&] { juce::Rectangle<int> r { cardPadding, y, formWidth, fieldHeight }; y += fieldHeight + fieldGap; return r; };
        if (showName)
            account.nameField = nextField();
        account.emailField = nextField();
        account.passwordField = nextField();
        if (showTester)
            account.testerField = nextField();

        const auto formHeight = fieldCount * fieldHeight + (fieldCount - 1) * fieldGap;
        account.buttonRow = { cardPadding, formTop + formHeight + 14, inner, 38 };
        account.submitButton = account.buttonRow.withWidth (juce::jmin (inner, in.submitWidth));
        account.modeLink = account.buttonRow.withX (account.submitButton.getRight() + 10)
                               .withWidth (juce::jlimit (0, juce::jmax (0, account.buttonRow.getRight() - account.submitButton.getRight() - 10),
                                                         in.modeLinkWidth));

        account.messageBox = { 22.0f, (float) (account.buttonRow.getBottom() + 10), (float) juce::jmin (inner, 520),
                               in.hasMessage ? 44.0f : 0.0f };
        account.note = { 22.0f, account.messageBox.getBottom() + 10.0f, (float) inner, in.noteHeight };
        bottom = account.note.getBottom();
    }

    account.card = { 0.0f, 0.0f, (float) left, bottom + 22.0f };
    account.bounds = boundsAround (account.card);
    auto leftBottom = account.card.getBottom();

    if (in.signedIn)
    {
        auto& credits = out.credits;
        const auto top = leftBottom + 18.0f;
        credits.balance = { 22.0f, top + 22.0f, (float) inner, 64.0f };

        const auto packsTop = (int) std::ceil (credits.balance.getBottom()) + 16;
        auto packsHeight = 0;
        if (in.packsShown && in.packCount > 0)
        {
            const auto oneRow = inner / in.packCount >= 200;
            if (oneRow)
            {
                const auto buttonWidth = juce::jmin (230, (inner - 10 * (in.packCount - 1)) / in.packCount);
                for (int i = 0; i < in.packCount; ++i)
                    credits.packButtons.push_back ({ cardPadding + i * (buttonWidth + 10), packsTop, buttonWidth, 36 });
                packsHeight = 36;
            }
            else
            {
                for (int i = 0; i < in.packCount; ++i)
                    credits.packButtons.push_back ({ cardPadding, packsTop + i * 44, inner, 36 });
                packsHeight = in.packCount * 44 - 8;
            }
        }

        credits.note = { 22.0f, (float) (packsTop + packsHeight + 12), (float) inner, in.creditsNoteHeight };
        credits.card = { 0.0f, top, (float) left, credits.note.getBottom() + 22.0f - top };
        credits.bounds = boundsAround (credits.card);
        leftBottom = credits.card.getBottom();
    }

    // "THIS COMPUTER" on the right.
    auto& computer = out.computer;
    const auto rightX = (float) (left + 36);
    const auto rightWidth = (float) juce::jmax (220, width - left - 36);
    computer.label = { rightX, 6.0f, rightWidth, 14.0f };
    for (int i = 0; i < in.infoRowCount; ++i)
        computer.rows.push_back ({ rightX, 28.0f + 30.0f * (float) i, rightWidth, 30.0f });
    const auto rightBottom = 28.0f + 30.0f * (float) in.infoRowCount;
    computer.bounds = boundsAround (computer.label.withBottom (rightBottom));

    // "MY PLUGINS" across the whole width.
    auto& plugins = out.plugins;
    plugins.label = { 0.0f, juce::jmax (rightBottom, leftBottom) + 34.0f, (float) width, 14.0f };
    const auto tileWidth = ((float) width - 3 * 14.0f) / 4.0f;
    for (size_t i = 0; i < plugins.tiles.size(); ++i)
        plugins.tiles[i] = { (float) i * (tileWidth + 14.0f), plugins.label.getY() + 26.0f, tileWidth, 92.0f };
    auto contentBottom = plugins.tiles[0].getBottom();
    plugins.bounds = boundsAround (plugins.label.withBottom (contentBottom));

    auto& products = out.products;
    auto addGroup = [&] (int count, juce::Rectangle<float>& label, std::vector<juce::Rectangle<float>>& rows) {
        if (count <= 0)
            return;
        label = { 0.0f, contentBottom + 26.0f, (float) width, 14.0f };
        rows = rowsFrom (label.getY() + 24.0f, count, width);
        contentBottom = rows.back().getBottom();
    };
    const auto productsTop = contentBottom + 26.0f;
    addGroup (in.installedCount, products.installedLabel, products.installedRows);
    addGroup (in.notInstalledCount, products.notInstalledLabel, products.notInstalledRows);
    out.height = (int) std::ceil (contentBottom);
    products.bounds = contentBottom > productsTop
                        ? boundsAround ({ 0.0f, productsTop, (float) width, contentBottom - productsTop })
                        : juce::Rectangle<int> (0, out.height, width, 0);

    moveIntoSection (out.account);
    moveIntoSection (out.credits);
    moveIntoSection (out.computer);
    moveIntoSection (out.plugins);
    moveIntoSection (out.products);
    return out;
}

juce::TextLayout ProfileLayout::paragraph (const juce::String& text, const juce::Font& font,
                                           juce::Colour colour, float width)
{
    juce::AttributedString attributed;
    attributed.setLineSpacing (font.getHeight() * 0.42f);
    attributed.append (text, font, colour);

    juce::TextLayout layout;
    layout.createLayout (attributed, juce::jmax (1.0f, width));
    return layout;
}

float ProfileLayout::paragraphHeight (const juce::String& text, const juce::Font& font, float width)
{
    return paragraph (text, font, juce::Colours::black, width).getHeight();
}
