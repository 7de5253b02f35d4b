#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductStatus.h"

#include <juce_core/juce_core.h>

/** The small pill on a card. `colour` is ARGB (StatusColours). */
struct ProductBadge
{
    juce::String text;
    juce::uint32 colour = 0;
    bool isSoon = false;  // the product can't be had yet, whatever the text says

    bool operator== (const ProductBadge& other) const noexcept
    {
        return text == other.text && colour == other.colour && isSoon == other.isSoon;
    }
};

/** What a product's main button is, so that views decide by it and never by its label. */
enum class ButtonKind
{
    working,    // the product is in the running job
    installed,  // up to date: nothing to do
    install,
    update,
    buy,
    soon,     // a click explains why it cannot be had yet
    opening,  // the application was just started
    open      // a click starts the application
};

/** What a product's main button shows and does. A click on an enabled button
    that neither buys, explains nor opens installs or updates the product. */
struct ButtonState
{
    juce::String label;
    juce::String tooltip;
    juce::uint32 colour = 0;  // ARGB (StatusColours)
    bool enabled = false;     // the button can be clicked
    ButtonKind kind = ButtonKind::working;

    bool buys() const noexcept { return kind == ButtonKind::buy; }
    bool explainsSoon() const noexcept { return kind == ButtonKind::soon; }

    bool operator== (const ButtonState& other) const noexcept
    {
        return label == other.label && tooltip == other.tooltip && colour == other.colour && enabled == other.enabled
            && kind == other.kind;
    }
};

/** "$" and the price: a whole number when within 0.005 of one ($50 for 49.999, $49 for
    49), otherwise exactly two decimals ($49.50). */
[[nodiscard]] juce::String formatPrice (double dollars);

/** "OWNED" / "LITE FREE" for a product with editions; "FREE", "OWNED", the price or
    "SOON" otherwise, with its colour. */
[[nodiscard]] ProductBadge badgeFor (const Catalog::Product& product, const ProductStatus& status);

/** The main button. `isWorking`: the product is in the job that is running. */
[[nodiscard]] ButtonState buttonFor (const Catalog::Product& product,
                                     const InstalledProduct& installed,
                                     bool isWorking,
                                     const ProductStatus& status);

/** Whether the product's lines tell that it is kept at an earlier version: the user keeps
    the installed version and a newer one is out. */
[[nodiscard]] bool showsKept (const Catalog::Product& product, const InstalledProduct& installed);

/** "Kept at 2.0.0": the kept version's words, which every line about it starts with. */
[[nodiscard]] juce::String keptAtText (const InstalledProduct& installed);

/** The line under a card's title and on the product page: "Not installed", "Installed
    under its old name", "Installed " + version (+ ", " + catalog version + " is out"), or
    for a version the user keeps, "Kept at 2.0.0 · 2.1.0 is out". */
[[nodiscard]] juce::String installedLine (const Catalog::Product& product, const InstalledProduct& installed);

/** The product page's line: the installed line, or, when a copy of the user's own hides
    one for everyone of another version, which one hosts load and which is hidden ("Hosts
    load 1.0.0 from ~/.vst3; 2.0.0 for everyone on this computer is hidden by it"; for an
    application, which one opens). */
[[nodiscard]] juce::String pageInstalledLine (const Catalog::Product& product, const InstalledProduct& installed);

/** The notice a SOON or testers-only button raises. */
struct SoonExplanation
{
    juce::String text;
    int milliseconds = 9000;
    bool offersSignIn = false;  // a "Sign in" button: a guest in the test shop may be a tester
    bool signInToBuy = false;   // after that sign-in the product is bought, not just installed
};

/** Why a product can't be had yet: it isn't out, it is in testing (the Studio opens to
    everyone early in 2027), or it goes on sale when the shop opens. In the test shop a guest
    is told that testers can sign in to have it now, and a signed-in account that isn't a
    tester that the test shop is for test accounts only. */
[[nodiscard]] SoonExplanation soonExplanation (const Catalog::Product& product, const ProductStatus& status,
                                               bool isTestShop, bool isSignedIn);
