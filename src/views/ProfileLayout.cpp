#include "views/ProfileLayout.h"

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

    // Account card.
    out.avatar = { 22.0f, 22.0f, 72.0f, 72.0f };
    out.header = { 112.0f, 22.0f, (float) (inner - 90), 72.0f };
    out.intro = { 22.0f, 112.0f, (float) inner, in.introHeight };
    auto bottom = out.intro.getBottom();

    if (in.signedIn)
    {
        out.buttonRow = { cardPadding, (int) std::ceil (bottom) + 18, inner, 38 };
        out.signOutButton = out.buttonRow.withWidth (juce::jmin (inner, in.signOutWidth));
        bottom = (float) out.buttonRow.getBottom();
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
            out.nameField = nextField();
        out.emailField = nextField();
        out.passwordField = nextField();
        if (showTester)
            out.testerField = nextField();

        const auto formHeight = fieldCount * fieldHeight + (fieldCount - 1) * fieldGap;
        out.buttonRow = { cardPadding, formTop + formHeight + 14, inner, 38 };
        out.submitButton = out.buttonRow.withWidth (juce::jmin (inner, in.submitWidth));
        out.modeLink = out.buttonRow.withX (out.submitButton.getRight() + 10)
                           .withWidth (juce::jlimit (0, juce::jmax (0, out.buttonRow.getRight() - out.submitButton.getRight() - 10),
                                                     in.modeLinkWidth));

        out.messageBox = { 22.0f, (float) (out.buttonRow.getBottom() + 10), (float) juce::jmin (inner, 520),
                           in.hasMessage ? 44.0f : 0.0f };
        out.note = { 22.0f, out.messageBox.getBottom() + 10.0f, (float) inner, in.noteHeight };
        bottom = out.note.getBottom();
    }

    out.accountCard = { 0.0f, 0.0f, (float) left, bottom + 22.0f };
    auto leftBottom = out.accountCard.getBottom();

    if (in.signedIn)
    {
        const auto top = leftBottom + 18.0f;
        out.creditsBalance = { 22.0f, top + 22.0f, (float) inner, 64.0f };

        const auto packsTop = (int) std::ceil (out.creditsBalance.getBottom()) + 16;
        auto packsHeight = 0;
        if (in.packsShown && in.packCount > 0)
        {
            const auto oneRow = inner / in.packCount >= 200;
            if (oneRow)
            {
                const auto buttonWidth = juce::jmin (230, (inner - 10 * (in.packCount - 1)) / in.packCount);
                for (int i = 0; i < in.packCount; ++i)
                    out.packButtons.push_back ({ cardPadding + i * (buttonWidth + 10), packsTop, buttonWidth, 36 });
                packsHeight = 36;
            }
            else
            {
                for (int i = 0; i < in.packCount; ++i)
                    out.packButtons.push_back ({ cardPadding, packsTop + i * 44, inner, 36 });
                packsHeight = in.packCount * 44 - 8;
            }
        }

        out.creditsNote = { 22.0f, (float) (packsTop + packsHeight + 12), (float) inner, in.creditsNoteHeight };
        out.creditsCard = { 0.0f, top, (float) left, out.creditsNote.getBottom() + 22.0f - top };
        leftBottom = out.creditsCard.getBottom();
    }

    // "THIS COMPUTER" on the right.
    const auto rightX = (float) (left + 36);
    const auto rightWidth = (float) juce::jmax (220, width - left - 36);
    out.computerLabel = { rightX, 6.0f, rightWidth, 14.0f };
    for (int i = 0; i < in.infoRowCount; ++i)
        out.infoRows.push_back ({ rightX, 28.0f + 30.0f * (float) i, rightWidth, 30.0f });
    const auto rightBottom = 28.0f + 30.0f * (float) in.infoRowCount;

    // "MY PLUGINS" across the whole width.
    out.pluginsLabel = { 0.0f, juce::jmax (rightBottom, leftBottom) + 34.0f, (float) width, 14.0f };
    const auto tileWidth = ((float) width - 3 * 14.0f) / 4.0f;
    for (size_t i = 0; i < out.tiles.size(); ++i)
        out.tiles[i] = { (float) i * (tileWidth + 14.0f), out.pluginsLabel.getY() + 26.0f, tileWidth, 92.0f };
    auto contentBottom = out.tiles[0].getBottom();

    auto addGroup = [&] (int count, juce::Rectangle<float>& label, std::vector<juce::Rectangle<float>>& rows)
    {
        if (count <= 0)
            return;
        label = { 0.0f, contentBottom + 26.0f, (float) width, 14.0f };
        rows = rowsFrom (label.getY() + 24.0f, count, width);
        contentBottom = rows.back().getBottom();
    };
    addGroup (in.installedCount, out.installedLabel, out.installedRows);
    addGroup (in.notInstalledCount, out.notInstalledLabel, out.notInstalledRows);

    out.height = (int) std::ceil (contentBottom);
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
