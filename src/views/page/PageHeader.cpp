/*
 * Draws the head of a product page from values that show works out once and keeps, so painting
 * needs no product. The mark goes in a column on the left, with three lines of text stacked to its
 * right. clear empties the mark and the texts, which leaves nothing to draw.
 */
#include "views/page/PageHeader.h"

#include "views/grid/CardLayout.h"
#include "views/look/Fonts.h"
#include "views/look/Icons.h"
#include "views/look/Palette.h"

PageHeader::PageHeader() = default;

PageHeader::~PageHeader() = default;

void PageHeader::show (const Catalog::Product& product)
{
    mark = iconFor (product.mark);
    kindColour = Palette::kindColour ((int) product.kind);
    kindLine = CardLayout::kindLine (product);
    title = CardLayout::displayName (product);
    versionLine = "Version " + product.version;
    repaint();
}

void PageHeader::clear()
{
    // paint checks for a null mark; the text keeps its indent with or without one.
    mark.reset();
    kindLine = {};
    title = {};
    versionLine = {};
    repaint();
}

void PageHeader::paint (juce::Graphics& g)
{
    const auto header = getLocalBounds().toFloat();

    if (mark != nullptr)
    {
        // Scaled about its own centre into the middle of the 64-pixel column.
        const auto markCentre = mark->getDrawableBounds().getCentre() * 0.64f;
        const juce::Point<float> columnCentre (header.getX() + 32.0f, header.getCentreY());
        // The scale applies first, so the move starts from the scaled centre. A mark 100 by 100 at
        // the origin has its scaled centre at (32, 32); in a header 72 high it moves down 4 to
        // reach (32, 36).
        mark->draw (g, 1.0f, juce::AffineTransform::scale (0.64f).translated (columnCentre - markCentre));
    }

    // 64 pixels for the mark's column and 16 of space.
    auto text = header.withTrimmedLeft (80.0f);
    g.setColour (kindColour);
    g.setFont (Fonts::uiFont (10.5f, Fonts::bold, 0.16f));
    // Each line is cut off the top of what is left: 18 for the kind and 36 for the title, which
    // leaves 18 of a 72-pixel header for the version.
    g.drawText (kindLine, text.removeFromTop (18.0f), juce::Justification::centredLeft, true);

    const auto titleArea = text.removeFromTop (36.0f);
    g.setColour (Palette::ink);
    g.setFont (CardLayout::titleFont (title, titleArea.getWidth(), 23.0f, 14.0f));
    g.drawFittedText (title.toUpperCase(), titleArea.toNearestInt(), juce::Justification::centredLeft, 1, 0.85f);

    g.setColour (Palette::muted);
    g.setFont (Fonts::uiFont (12.0f, Fonts::bold));
    g.drawText (versionLine, text, juce::Justification::centredLeft, true);
}
