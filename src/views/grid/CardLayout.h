#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductLabels.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** The rectangles and texts of the product and Studio cards, as pure functions of sizes
    and values, so they can be checked at awkward sizes without a window. The cards only
    draw and place what these return. */
namespace CardLayout
{
//==============================================================================
// Texts

/** The card title: the name without its family word ("Corvale Deep Pad" of family
    Corvale reads "Deep Pad"), unless that would leave a single word. */
[[nodiscard]] juce::String displayName (const Catalog::Product& product);

/** The small line above the title, in capitals: the family alone when it and the kind's
    name start alike ("EFFECT" for family Effect), else family, " · " and kind. */
[[nodiscard]] juce::String kindLine (const Catalog::Product& product);

/** The product card's status line before it is fitted: `installedLine`, or for a
    product found under its current name and not kept at an earlier version "Installed "
    and its version. */
[[nodiscard]] juce::String productStatusText (const Catalog::Product& product, const InstalledProduct& installed);

/** The product card's status line and its shorter forms, longest first: an installed
    product's falls back to "Installed", a kept one's to "Kept at 2.0.0", then "Kept"; a
    missing product's never shortens. */
[[nodiscard]] juce::StringArray productStatusLines (const Catalog::Product& product, const InstalledProduct& installed);

/** The first of `lines` that fits `room` pixels, given how wide a text would be drawn;
    empty when even the last is more than 25 % too wide (then nothing is drawn). */
[[nodiscard]] juce::String fitStatusLine (const juce::StringArray& lines, float room,
                                          const std::function<float (const juce::String&)>& widthOf);

/** The display face at the largest height from `startSize` down (half a pixel at a time,
    never below `minimumSize` or 10) at which the title, in capitals, fits the width. */
[[nodiscard]] juce::Font titleFont (const juce::String& title, float boxWidth, float startSize, float minimumSize);

/** The Studio card's status line; `progress` is negative when nothing is installing. */
[[nodiscard]] juce::String studioStatusLine (const Catalog::Product& studio, const InstalledProduct& installed,
                                             double progress, bool isSoon, const juce::StringArray& ownedEditionIds,
                                             const juce::String& editionName);

/** The pill of one edition box on the Studio card. */
struct EditionBadge
{
    juce::String text;
    juce::Colour colour;
    bool showsLaunch = false;  // the edition's launch text follows the pill
};

[[nodiscard]] EditionBadge editionBadge (const Catalog::Edition& edition, bool isInstalledEdition,
                                         const juce::StringArray& ownedEditionIds);

/** The Studio card's main button: "Opening Studio..." while it starts, "Open Studio"
    when it can be opened, else the product's button with Studio in its label. */
[[nodiscard]] ButtonState studioPrimaryButton (const ButtonState& fromRules, bool isOpening, bool canOpen,
                                               const juce::String& editionName);

//==============================================================================
// Product card (W × H; the grid makes H = W / 2 + 138)

struct ProductCardLayout
{
    float pictureHeight = 0;            // the picture area is (0.5, 0.5) to (W − 0.5, P + 0.5)
    juce::Rectangle<int> actionButton;  // empty when hidden
    juce::Rectangle<int> removeButton;  // empty when hidden
    juce::Rectangle<float> mark, kindLine, name, tagline;
    juce::Rectangle<float> statusRow;  // 30 high, 12 above the bottom
    float statusWidth = 0;             // what the pill and line may use of the row
};

[[nodiscard]] ProductCardLayout layoutProductCard (int width, int height, bool showsAction, bool showsRemove);

/** The pill at the row's left and, 8 pixels after it, the room for the progress bar or
    the status line. */
struct StatusRowParts
{
    juce::Rectangle<float> pill, rest;
};

[[nodiscard]] StatusRowParts layoutStatusRow (juce::Rectangle<float> statusRow, float statusWidth, float pillWidth);

/** A 6-pixel bar centred vertically in the area, as wide as the area. */
[[nodiscard]] juce::Rectangle<float> progressBar (juce::Rectangle<float> area);

//==============================================================================
// Studio card (full width × 248 in the grid)

/** No picture (0) below 220 pixels; otherwise the smallest of W − 560, 0.44 W and 2 H. */
[[nodiscard]] float studioPictureWidth (int width, int height);

struct StudioCardLayout
{
    float pictureWidth = 0;
    juce::Rectangle<int> primaryButton, proButton, proAiButton;  // empty when hidden
    juce::Rectangle<float> eyebrow, title, tagline, editions, status, progressBar;
};

[[nodiscard]] StudioCardLayout layoutStudioCard (int width, int height, bool showsPrimary, bool showsPro, bool showsProAi);

/** `count` equal boxes across the row, 10 pixels apart. */
[[nodiscard]] std::vector<juce::Rectangle<float>> editionBoxes (juce::Rectangle<float> row, int count);

/** Inside one edition box: the edition's name and the band its pill is centred in. */
struct EditionBoxParts
{
    juce::Rectangle<float> name, pillBand;
};

[[nodiscard]] EditionBoxParts layoutEditionBox (juce::Rectangle<float> box);
}
