/*
 * Checks the rules behind the product grid: which products a tab and a search text let through,
 * what an empty grid says, what the toolbar shows, and how stepping moves between products. Each
 * test hands plain products and facts to free functions and compares what comes back, so no window
 * is created. The filter is tested alone first, then through gridContents, which combines it with
 * the Studio card and the empty message. Products and facts are parallel lists there, matched by
 * index.
 */
#include "views/grid/GridRules.h"

#include <gtest/gtest.h>

using namespace GridRules;

namespace
{
// The tagline holds the word "synth" and the description does not, so a search for "synth" can
// only match through the tagline.
Catalog::Product product (const char* name, const char* family = "Corvale")
{
    Catalog::Product p;
    p.name = name;
    p.family = family;
    p.tagline = "An analog-style synth";
    p.description = "Warm and wide.";
    return p;
}
}

TEST (GridRules, SearchAndTabsFilter)
{
    ProductFacts effect;
    effect.kind = Catalog::Kind::effect;
    const auto hall = product ("Penthal Hall", "Penthal");

    // A search of nothing but spaces counts as no search; the next line shows that outer spaces
    // and letter case are ignored too.
    EXPECT_TRUE (matchesFilter (hall, effect, all, "   "));
    EXPECT_TRUE (matchesFilter (hall, effect, effects, " pENTHAL "));
    EXPECT_TRUE (matchesFilter (hall, effect, all, "synth")) << "the tagline counts";
    EXPECT_FALSE (matchesFilter (hall, effect, instruments, ""));
    EXPECT_FALSE (matchesFilter (hall, effect, all, "reverb x"));
    EXPECT_FALSE (matchesFilter (hall, effect, installedTab, ""));

    // Only kind, present and updateAvailable are set; installable keeps its default, and the
    // product must still show under Updates.
    ProductFacts old = effect;
    old.present = true;
    old.updateAvailable = true;
    EXPECT_TRUE (matchesFilter (hall, old, updates, "")) << "the Updates tab doesn't ask whether it installs";
}

TEST (GridRules, EmptyMessages)
{
    EXPECT_EQ (emptyMessage (updates, ""), "Everything here is up to date.");
    EXPECT_EQ (emptyMessage (all, "  "), "Nothing to show here.");
    EXPECT_TRUE (emptyMessage (installedTab, "").startsWith ("Nothing from VORN AUDIO is on this computer yet."));
    // On a tab other than All the advice begins with "Try All, or"; on All itself that part is
    // dropped. The search text is quoted without its outer spaces.
    EXPECT_EQ (emptyMessage (effects, " zzz "),
               juce::String (juce::CharPointer_UTF8 ("Nothing matches \xe2\x80\x9czzz\xe2\x80\x9d here. Try All, or a family (Corvale, Penthal) or a kind (synth, reverb, drums).")));
    EXPECT_EQ (emptyMessage (all, "zzz"),
               juce::String (juce::CharPointer_UTF8 ("Nothing matches \xe2\x80\x9czzz\xe2\x80\x9d. Try a family (Corvale, Penthal) or a kind (synth, reverb, drums).")));
}

TEST (GridRules, ToolbarCountsAndBulkButtons)
{
    // Six bools in a row are easy to swap without a compile error: present, update, installable,
    // free, owned, plugin.
    auto make = [] (Catalog::Kind kind, bool present, bool update, bool installable, bool free, bool owned, bool plugin = true) {
        ProductFacts f;
        f.kind = kind;
        f.present = present;
        f.updateAvailable = update;
        f.installable = installable;
        f.free = free;
        f.owned = owned;
        f.isPlugin = plugin;
        return f;
    };
    using K = Catalog::Kind;
    // The rows give the counts below. INSTALLED and UPDATES are both 2 (the old effect and the
    // Studio). The Studio counts under ALL but in none of the three kind tabs, so those add up to
    // 4 of 5.
    const std::vector<ProductFacts> products {
        make (K::instrument, false, false, true, true, false),   // free, not here
        make (K::effect, true, true, true, true, false),         // free, old
        make (K::effect, false, false, false, false, false),     // paid, not owned
        make (K::songwriting, false, false, true, false, true),  // bought, not here
        make (K::daw, true, true, true, false, false, false),    // the Studio, old
    };

    const auto toolbar = toolbarFor (products, false, false);
    EXPECT_EQ (toolbar.tabTexts, juce::StringArray ({ "ALL  5", "INSTRUMENTS  1", "SONGWRITING  1", "EFFECTS  2", "INSTALLED  2", "UPDATES  2" }));
    EXPECT_TRUE (toolbar.installAll.visible) << "a bought plugin makes INSTALL ALL worth showing";
    // The two are the free instrument and the bought songwriting plugin. The paid effect is
    // neither free, owned nor installable, and the remaining two are already present. Only the
    // instrument is free, which gives the 1 in the tooltip below.
    EXPECT_TRUE (toolbar.installAll.tooltip.contains ("(2, free and bought)"));
    EXPECT_EQ (toolbar.updateAll.text, "UPDATE ALL (2)");
    EXPECT_EQ (toolbar.installAllFree.text, "INSTALL ALL FREE");
    EXPECT_EQ (toolbar.installAllFree.tooltip, "Installs the 1 free plugins that aren't here yet; no account needed");

    // Only the last argument differs from the call above, so the disabled and toggled states come
    // from it alone.
    const auto busy = toolbarFor (products, false, true);
    EXPECT_FALSE (busy.updateAll.enabled);
    EXPECT_TRUE (busy.updateAll.toggled);
    EXPECT_FALSE (busy.refreshEnabled);

    // One free effect, present and current, leaves nothing to install or update. INSTALL ALL
    // disappears, while the free button stays with a new text and is disabled.
    const auto settled = toolbarFor ({ make (K::effect, true, false, true, true, false) }, false, false);
    EXPECT_FALSE (settled.installAll.visible);
    EXPECT_EQ (settled.updateAll.text, "UP TO DATE");
    EXPECT_EQ (settled.installAllFree.text, "FREE PLUGINS INSTALLED");
    EXPECT_EQ (settled.installAllFree.tooltip, "Every free plugin is on this computer");
    EXPECT_FALSE (settled.installAllFree.enabled);
}

TEST (GridRules, SteppingWrapsAndFallsBackToAllProducts)
{
    // These are product indices out of a total of 9, not positions. From 7, the last one shown, a
    // step forward wraps to 1.
    const std::vector<int> shown { 1, 4, 7 };
    EXPECT_EQ (stepProduct (shown, 9, 7, +1), 1);
    EXPECT_EQ (stepProduct (shown, 9, 1, -1), 7);
    EXPECT_EQ (stepProduct (shown, 9, 4, +1), 7);
    // Index 8 is not in the list, so the step runs over all 9 products: 8 + 1 wraps to 0.
    EXPECT_EQ (stepProduct (shown, 9, 8, +1), 0) << "the open product isn't shown: step over everything";
    EXPECT_EQ (positionText (shown, 9, 4), "2 OF 3");
    // Index 4 is second among the three shown, but 5 is not shown, so its position is counted in
    // the whole catalog: 5 + 1 of 9.
    EXPECT_EQ (positionText (shown, 9, 5), "6 OF 9");
}

TEST (GridRules, TheGridShowsTheStudioCardOnItsTabsAndNeverAStudioProductCard)
{
    auto studio = product ("Elvarin Studio", "Elvarin");
    studio.kind = Catalog::Kind::daw;
    auto secondStudio = studio;
    const std::vector<Catalog::Product> products { product ("Corvale One"), studio, product ("Penthal Hall", "Penthal"), secondStudio };
    std::vector<ProductFacts> facts (4);
    facts[1].kind = facts[3].kind = Catalog::Kind::daw;
    facts[1].present = true;

    // The third argument is the Studio's index. Product 1 becomes the Studio card instead of an
    // ordinary card, and product 3 is left out because of its kind.
    auto contents = gridContents (products, facts, 1, all, "");
    EXPECT_EQ (contents.cards, (std::vector<int> { 0, 2 })) << "a second product of the Studio's kind shows nowhere";
    EXPECT_TRUE (contents.studioShown);
    EXPECT_TRUE (contents.emptyMessage.isEmpty());

    EXPECT_TRUE (gridContents (products, facts, 1, installedTab, "").studioShown);
    EXPECT_FALSE (gridContents (products, facts, 1, instruments, "").studioShown);
    EXPECT_FALSE (gridContents (products, facts, -1, all, "").studioShown) << "no Studio in the catalog";

    // The search applies to the Studio card as well: "penthal" matches product 2 only, so the
    // Studio card goes.
    contents = gridContents (products, facts, 1, all, "penthal");
    EXPECT_EQ (contents.cards, std::vector<int> { 2 });
    EXPECT_FALSE (contents.studioShown);

    // No facts have updateAvailable set, so the Updates tab has no cards and carries the message
    // instead.
    contents = gridContents (products, facts, 1, updates, "");
    EXPECT_TRUE (contents.cards.empty());
    EXPECT_EQ (contents.emptyMessage, "Everything here is up to date.");
}
