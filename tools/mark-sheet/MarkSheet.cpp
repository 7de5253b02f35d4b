// vorn-mark-sheet [output.png]
//
// Draws every SVG mark embedded in the Hub onto one contact sheet, one row per product
// family (the family mark first, then its products), with the maker's mark on top. Each
// mark is shown at 96 px on white, at 38 px and 24 px (the card and list sizes), and as the
// card placeholder draws it (64 px at opacity 0.6 over the dark kind-tinted gradient).
// The heading is set in the embedded display font. Writes mark-sheet.png when no path is
// given. Needs no display.

#include "resources/HubResources.h"
#include "views/look/Typefaces.h"
#include "views/look/Icons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
const juce::Colour canvas { 0xFFF5F5F7 }, white { 0xFFFFFFFF }, ink { 0xFF1D1D1F },
    muted { 0xFF737378 }, line { 0xFFE3E3E8 }, nightInk { 0xFF0B0A12 }, accent { 0xFF6B4EF6 },
    amber { 0xFFB9811D }, hot { 0xFFE8366F }, blue { 0xFF2B86D6 };

// Sizes in pixels. maxPerRow is the number of columns main reserves in each of the three blocks
// (white cards, small sizes, dark cards), and also where arrangeRows cuts the leftover rows.
constexpr int margin = 32, labelWidth = 150, cellWidth = 124, rowHeight = 150, bigSize = 96;
constexpr int maxPerRow = 5, smallColumnWidth = 48, darkSize = 96;

// One line of the sheet. The tint colours both the label, which is drawn in capitals, and the
// gradient behind the placeholder marks.
struct Row
{
    juce::String label;
    juce::StringArray marks;  // without ".svg"
    juce::Colour tint;
};

// Expects the bare word after "family-". A word not listed here falls through to blue, so a new
// family still gets a tint without a change.
juce::Colour tintFor (const juce::String& family)
{
    if (family == "corvale" || family == "marlow" || family == "sable") return amber;
    if (family == "lumen") return hot;
    if (family == "elvarin") return accent;
    if (family == "") return nightInk;
    return blue;
}

/** The rows: "tev" first, then one per "family-…" mark with the marks that start with
    the family's word (the Studio goes with Elvarin), then anything left over. */
std::vector<Row> arrangeRows (juce::StringArray names)
{
    std::vector<Row> rows;
    // Removes the name from names while handing it back. That keeps a mark from landing in two
    // rows, and whatever is still in names after the family loop is what counts as left over.
    const auto take = [&names] (const juce::String& name) { return names.removeString (name), name; };

    if (names.contains ("tev"))
        rows.push_back ({ "maker", { take ("tev") }, nightInk });

    // Loops over a copy, because take shrinks names while the loop runs. The inner loop below
    // copies for the same reason.
    for (const auto& familyMark : juce::StringArray (names))
    {
        if (! familyMark.startsWith ("family-"))
            continue;

        // "family-lumen" gives "lumen", which serves as the row's label, picks its tint and
        // selects its products.
        const auto family = familyMark.fromFirstOccurrenceOf ("family-", false, false);
        Row row { family, { take (familyMark) }, tintFor (family) };

        // The hyphen is part of the prefix: "lumen" takes "lumen" and "lumen-one" but would leave
        // "lumens" alone. The family mark was taken before this loop, so it stays first in the
        // row.
        for (const auto& name : juce::StringArray (names))
            if (name == family || name.startsWith (family + "-") || (family == "elvarin" && name == "studio"))
                row.marks.add (take (name));

        rows.push_back (row);
    }

    // Seven leftover marks make two rows, starting at 0 and 5, with five and two marks. With
    // nothing left over no row is added.
    for (int start = 0; start < names.size(); start += maxPerRow)
    {
        Row row { "other", {}, muted };
        for (int i = start; i < juce::jmin (names.size(), start + maxPerRow); ++i)
            row.marks.add (names[i]);
        rows.push_back (row);
    }

    return rows;
}

// Draws the mark centred in the area with its proportions kept. A mark that iconFor can't supply
// becomes a red box with a diagonal, so it stands out on the sheet instead of leaving a blank;
// opacity has no effect on that box.
void drawMark (juce::Graphics& g, const juce::String& mark, juce::Rectangle<float> area, float opacity = 1.0f)
{
    if (auto drawable = iconFor (mark))
        drawable->drawWithin (g, area, juce::RectanglePlacement::centred, opacity);
    else
    {
        g.setColour (juce::Colours::red);
        g.drawRect (area, 2.0f);
        g.drawLine ({ area.getTopLeft(), area.getBottomRight() }, 2.0f);
    }
}

// Falls back to JUCE's default font when there is no display typeface, so the sheet is still
// drawn.
juce::Font display (float height)
{
    if (auto typeface = displayTypeface())
        return juce::Font (juce::FontOptions (typeface).withHeight (height));
    return juce::Font (juce::FontOptions (height));
}
}

int main (int argc, char* argv[])
{
    // Declared first so that it is destroyed last, after the fonts, drawables and image below that
    // rely on JUCE being set up.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // getChildFile keeps an absolute path as it is, so the argument may be absolute or relative to
    // the working directory.
    const juce::File output = juce::File::getCurrentWorkingDirectory()
                                  .getChildFile (argc > 1 ? juce::String (argv[1]) : juce::String ("mark-sheet.png"));

    // From here on marks go by their bare names: "lumen.svg" becomes "lumen", the form arrangeRows
    // compares and drawMark looks up.
    juce::StringArray names;
    for (int i = 0; i < HubResources::count(); ++i)
        if (const juce::String name (HubResources::nameAt (i)); name.endsWith (".svg"))
            names.add (name.dropLastCharacters (4));

    // arrangeRows empties its own copy, so names still holds the full count for the heading and
    // the last message.
    const auto rows = arrangeRows (names);

    // The blocks sit side by side, each starting where the one before ends plus a gap. smallX is
    // 32 + 150 + 5 * 124 + 16 = 818, darkX is 818 + 5 * 48 + 24 = 1082, and the width is 1082 + 5
    // * 104 + 32 = 1634. Only the height depends on the marks: four rows give 128 + 600 + 32 =
    // 760.
    const int smallX = margin + labelWidth + maxPerRow * cellWidth + 16;
    const int darkX = smallX + maxPerRow * smallColumnWidth + 24;
    const int width = darkX + maxPerRow * (darkSize + 8) + margin;
    const int top = margin + 96;
    const int height = top + (int) rows.size() * rowHeight + margin;

    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // Lives in its own block so that it is destroyed, and its drawing finished, before the
        // image is encoded.
        juce::Graphics g (image);
        g.fillAll (canvas);

        g.setColour (ink);
        g.setFont (display (30.0f).withExtraKerningFactor (0.12f));
        g.drawText ("VORN AUDIO  MARKS", margin, margin, width - 2 * margin, 40, juce::Justification::centredLeft);
        g.setColour (muted);
        g.setFont (display (13.0f));
        // fromUTF8 is needed because the curly quotes are spelled out as UTF-8 bytes.
        const auto sample = juce::String::fromUTF8 ("The quick brown fox jumps over the lazy dog 0123456789 $49.99 \xe2\x80\x9cOK\xe2\x80\x9d");
        g.drawText (sample, margin, margin + 44, width - 2 * margin, 22, juce::Justification::centredLeft);
        g.setFont (juce::FontOptions (12.0f));
        g.drawText (juce::String (names.size())
                        + juce::String (juce::CharPointer_UTF8 (" marks  \xc2\xb7  96 px on white  \xc2\xb7  38 and 24 px  \xc2\xb7  "
                                                                "card placeholder (dark gradient, opacity 0.6)")),
                    margin, margin + 68, width - 2 * margin, 18, juce::Justification::centredLeft);

        for (size_t r = 0; r < rows.size(); ++r)
        {
            const auto& row = rows[r];
            const int y = top + (int) r * rowHeight;

            g.setColour (line);
            g.drawHorizontalLine (y, (float) margin, (float) (width - margin));

            g.setColour (row.tint);
            g.setFont (display (13.0f).withExtraKerningFactor (0.1f));
            g.drawText (row.label.toUpperCase(), margin, y + 12, labelWidth - 8, 20, juce::Justification::centredLeft);

            // The same i picks the column in all three blocks, so a mark keeps its place in the
            // order across the row.
            for (int i = 0; i < row.marks.size(); ++i)
            {
                const auto& mark = row.marks[i];
                const int x = margin + labelWidth + i * cellWidth;

                g.setColour (white);
                g.fillRoundedRectangle ((float) x, (float) y + 10, (float) cellWidth - 12, (float) bigSize + 14, 10.0f);
                // The white card is 124 - 12 = 112 px wide, so a 96 px mark starts 8 px in.
                const auto markX = (float) x + (float) (cellWidth - 12 - bigSize) / 2.0f;
                drawMark (g, mark, juce::Rectangle<float> (markX, (float) y + 17, (float) bigSize, (float) bigSize));
                g.setColour (ink);
                g.setFont (juce::FontOptions (12.0f, juce::Font::bold));
                g.drawText (mark, x - 4, y + bigSize + 28, cellWidth - 4, 16, juce::Justification::centred);

                // The card row (38 px) and the list size (24 px).
                const int sx = smallX + i * smallColumnWidth;
                drawMark (g, mark, juce::Rectangle<float> ((float) sx, (float) y + 20, 38.0f, 38.0f));
                // Half of 38 - 24 is 7, which centres the small mark under the larger one.
                drawMark (g, mark, juce::Rectangle<float> ((float) sx + 7, (float) y + 72, 24.0f, 24.0f));

                // The card placeholder: kind colour at 0x29 fading into nightInk, mark at 0.6.
                const juce::Rectangle<float> dark ((float) (darkX + i * (darkSize + 8)), (float) y + 10,
                                                   (float) darkSize, (float) darkSize + 14);
                // The solid fill has to come first: the gradient starts at alpha 0x29, 41 of 255
                // or about 16 %, and the light canvas would show through it otherwise.
                g.setColour (nightInk);
                g.fillRect (dark);
                g.setGradientFill (juce::ColourGradient (row.tint.withAlpha ((juce::uint8) 0x29), dark.getTopLeft(),
                                                         nightInk, dark.getBottomRight(), false));
                g.fillRect (dark);
                drawMark (g, mark, dark.withSizeKeepingCentre (64.0f, 64.0f), 0.6f);
            }
        }
    }

    // FileOutputStream appends to a file that exists, so without this the new PNG would land
    // behind the old bytes.
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "Couldn't write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << " (" << names.size() << " marks, " << width << " x " << height << ")\n";
    return 0;
}
