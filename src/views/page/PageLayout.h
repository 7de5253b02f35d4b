#pragma once

#include "catalog/CatalogModel.h"
#include "views/look/LayoutGrid.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

/** Where everything on the product page and in the lightbox goes: arithmetic on the page
    width (or the window size) and the catalog's stated picture sizes, so every rule is
    tested without a window. Text blocks are laid out with the framework's text layout,
    which needs fonts but no window. */
namespace PageLayout
{
/** Height over width of the large picture when the catalog does not say. */
inline constexpr float defaultPictureRatio = 0.62f;

/** The pictures and description on the left, the title, buttons and facts on the right. */
using Columns = LayoutGrid::Columns;

/** Height over width of a picture as the catalog states it; 0.62 without a picture or
    without a stated width. */
float pictureRatio (const Catalog::Picture* picture);

/** The large picture at the top of the left column. */
juce::Rectangle<int> largePicture (int leftWidth, const Catalog::Picture* selected);

struct ThumbnailStrip
{
    std::vector<juce::Rectangle<int>> rects;  // one per picture; none for fewer than two
    int bottom = 0;                           // where the column continues
};

/** Thumbnails 62 high, as wide as their pictures' proportions, wrapping to a new row
    when one would end beyond the column. `top` is where the first row starts. */
ThumbnailStrip thumbnails (const std::vector<Catalog::Picture>& pictures, int leftWidth, int top);

struct ProductRows
{
    juce::Rectangle<int> header;
    juce::Point<float> tagline;                        // top-left of the tagline block
    juce::Rectangle<float> status, buttons, editions;  // editions empty without edition buttons
    float bottom = 0.0f;                               // where the sections below start
};

/** Where the tagline block starts: at the top of the right column, under the header. */
juce::Point<float> taglinePosition (const Columns& columns);

/** The head of the right column for a tagline block of the given height. */
ProductRows productRows (const Columns& columns, float taglineHeight, bool hasEditionButtons);

struct ActionButtons
{
    juce::Rectangle<int> action, remove;
};

/** The action button at the left of the buttons row, up to 180 wide, and the remove
    button 8 to its right, up to 104 wide. */
ActionButtons actionButtons (juce::Rectangle<float> buttonsRow);

/** `count` edition buttons from the left of the row, each up to 180 wide, 8 apart. */
std::vector<juce::Rectangle<int>> editionButtons (juce::Rectangle<float> editionsRow, int count);

struct Heading
{
    juce::String text;
    juce::Rectangle<float> area;
};

/** A laid-out paragraph; bulleted ones get a dot 15 pixels to their left. */
struct TextBlock
{
    juce::TextLayout text;
    juce::Rectangle<float> area;
    bool bulleted = false;
};

struct FactRow
{
    juce::String label, value;
    juce::Rectangle<float> area;
};

/** The pictures at the top of the left column. The gallery sits at the page's top-left
    corner, so its parts are in its own coordinates and the page's alike. */
struct Gallery
{
    juce::Rectangle<int> bounds;
    juce::Rectangle<int> largePicture, caption;
    std::vector<juce::Rectangle<int>> thumbnails;  // one per picture; none for fewer than two
};

/** The status row, the action and remove buttons and the edition buttons: `bounds` on
    the page, everything else in the block's own coordinates. */
struct Actions
{
    juce::Rectangle<int> bounds;
    juce::Rectangle<float> status;
    juce::Rectangle<int> action, remove;
    std::vector<juce::Rectangle<int>> editions;  // one per edition button
};

/** The "AT A GLANCE" table: `bounds` on the page (down to the line under the last row),
    the rows in the table's own coordinates. */
struct Facts
{
    juce::Rectangle<int> bounds;
    std::vector<FactRow> rows;
};

/** One version in the "EARLIER VERSIONS" section, in the section's own coordinates: its
    title line, its notes (bulleted) and its install button. */
struct EarlierRow
{
    juce::String version;
    juce::String title;
    juce::Rectangle<float> titleArea;
    std::vector<TextBlock> notes;
    juce::Rectangle<int> button;
};

/** The "EARLIER VERSIONS" section under the facts: `bounds` on the page (empty when the
    product lists no earlier version), the rows in the section's coordinates. */
struct EarlierVersions
{
    juce::Rectangle<int> bounds;
    std::vector<EarlierRow> rows;
};

/** Everything the page draws and places, for one width. */
struct Page
{
    int width = 0;
    int height = 0;
    Columns columns;
    Gallery gallery;
    juce::Rectangle<int> header;
    TextBlock tagline;
    Actions actions;
    Facts facts;
    EarlierVersions earlier;
    std::vector<Heading> headings;
    std::vector<TextBlock> blocks;  // description paragraphs and section items
};

/** Lays out the page of a product for a page `width` wide, with the large picture in the
    proportions of picture `selectedPicture` and `editionButtonCount` edition buttons
    (their row only takes room when there is one). `facts` are the "AT A GLANCE" rows; the
    product's earlier versions follow them. */
Page layoutPage (const Catalog::Product& product, int selectedPicture, int width, int editionButtonCount,
                 const std::vector<std::pair<juce::String, juce::String>>& facts);

/** Splits a description at its line breaks into trimmed, non-empty paragraphs. */
juce::StringArray paragraphs (const juce::String& description);

struct LightboxAreas
{
    juce::Rectangle<float> picture, topBand, bottomBand;
    juce::Point<float> previousArrow, nextArrow;  // centres of the arrow circles
};

/** The lightbox's parts in a `width` × `height` window. */
LightboxAreas lightboxAreas (int width, int height);

/** −1 or +1 when the point lies in the 60 × 60 square around the previous or next arrow
    position, otherwise 0. */
int lightboxArrowAt (const LightboxAreas& areas, juce::Point<float> point);
}
