/*
 * Checks the text and geometry rules of CardLayout by calling its functions with plain values and
 * comparing the strings, colours, fonts and rectangles that come back; no card component is built.
 * The text tests run tables of cases over small products made by two helpers and attach a
 * description of the case to a failure. The geometry tests pin exact pixel positions, so a changed
 * margin or gap shows up as a set of moved rectangles. Their numbers build on one another:
 * picture, then text rows, then buttons placed from the bottom edge.
 */
#include "views/grid/CardLayout.h"

#include "views/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
// The middle dot takes two bytes in UTF-8, and juce::String's plain char constructor expects
// ASCII, so the bytes have to go through fromUTF8.
const juce::String dot = juce::String::fromUTF8 ("\xc2\xb7");

// Builds a product without setting any editions or price. The id is derived from the name, so
// "Corvale Deep Pad" becomes "corvale-deep-pad", and the fixed version 2.0.0 is what the status
// tests compare installed versions against.
Catalog::Product named (const juce::String& name, const juce::String& family, Catalog::Kind kind = Catalog::Kind::instrument)
{
    Catalog::Product product;
    product.id = name.toLowerCase().replaceCharacter (' ', '-');
    product.name = name;
    product.family = family;
    product.kind = kind;
    product.version = "2.0.0";
    return product;
}

// Builds the product with editions. Their order matters, because the pill test picks the free one
// by index 0 and the 249.0 one, the only one with a launch text, by index 2. The id is set by
// hand, since the name would give "elvarin-studio".
Catalog::Product studio()
{
    auto product = named ("Elvarin Studio", "Elvarin", Catalog::Kind::daw);
    product.id = "studio";
    product.version = "1.9.0";
    product.editions = { { "studio-lite", "Elvarin Studio Lite", 0.0, {} },
                         { "studio-pro", "Elvarin Pro Studio", 149.0, {} },
                         { "studio-pro-ai", "Elvarin Pro Studio AI", 249.0, "launch price" } };
    return product;
}

/** Measures every character as 6 pixels: enough to check the fitting rules. */
float sixPerCharacter (const juce::String& text)
{
    // length() counts characters, not bytes, so the middle dot is 6 pixels wide like any letter.
    return 6.0f * (float) text.length();
}
}

//==============================================================================
TEST (CardLayoutTexts, DisplayNameDropsTheFamilyOnlyWhenTwoWordsRemain)
{
    struct Case
    {
        const char* name;
        const char* family;
        const char* expected;
    };
    // The family goes only from the front and only if two words stay behind: "Corvale Deep Pad"
    // leaves "Deep Pad", while "Corvale Pad" would leave just "Pad" and so keeps its full name. An
    // empty family removes nothing.
    for (const auto& c : { Case { "Corvale Deep Pad", "Corvale", "Deep Pad" },
                           Case { "Corvale Pad", "Corvale", "Corvale Pad" },
                           Case { "corvale Deep Pad", "CORVALE", "Deep Pad" },            // ignoring case
                           Case { "Corvalex Deep Pad", "Corvale", "Corvalex Deep Pad" },  // family must be a whole word
                           Case { "Marlow", "Marlow", "Marlow" },
                           Case { "Deep Pad Corvale", "Corvale", "Deep Pad Corvale" },
                           Case { "Vey Tape Echo Deluxe", "Vey", "Tape Echo Deluxe" },
                           Case { "Solo Words Here", "", "Solo Words Here" } })
        EXPECT_EQ (CardLayout::displayName (named (c.name, c.family)), juce::String (c.expected)) << c.name;
}

TEST (CardLayoutTexts, KindLineShowsOneWordWhenFamilyAndKindStartAlike)
{
    struct Case
    {
        const char* family;
        Catalog::Kind kind;
        // A juce::String rather than a char pointer, because the expected text is joined with the
        // dot at run time.
        juce::String expected;
    };
    // When one word begins with the other, the family's word is the one shown, whichever is
    // longer: "effects" gives EFFECTS although the kind is EFFECT, and "Song" gives SONG although
    // the kind is SONGWRITING. Otherwise both appear in capitals, with two spaces on either side
    // of the dot.
    for (const auto& c : { Case { "Penthal", Catalog::Kind::effect, "PENTHAL  " + dot + "  EFFECT" },
                           Case { "Effect", Catalog::Kind::effect, "EFFECT" },
                           Case { "effects", Catalog::Kind::effect, "EFFECTS" },  // family begins with the kind
                           Case { "Song", Catalog::Kind::songwriting, "SONG" },   // kind begins with the family
                           Case { "Elvarin", Catalog::Kind::daw, "ELVARIN  " + dot + "  DAW" },
                           Case { "Lumen", Catalog::Kind::songwriting, "LUMEN  " + dot + "  SONGWRITING" } })
        EXPECT_EQ (CardLayout::kindLine (named ("X Y", c.family, c.kind)), c.expected) << c.family;
}

TEST (CardLayoutTexts, StatusLineFallsBackToInstalledThenToNothing)
{
    const auto product = named ("Corvale One", "Corvale");
    // A default InstalledProduct means not installed. In the braces below, the first value says it
    // is installed, the second that it sits under its old name, and the third is its version,
    // which may be empty.
    EXPECT_EQ (CardLayout::productStatusText (product, {}), "Not installed");
    EXPECT_EQ (CardLayout::productStatusText (product, { true, false, "2.0.0" }), "Installed 2.0.0");
    EXPECT_EQ (CardLayout::productStatusText (product, { true, false, "1.0.0" }), "Installed 1.0.0");  // the pill and button tell of the update
    EXPECT_EQ (CardLayout::productStatusText (product, { true, false, "" }), "Installed (version unknown)");
    // The old name wins over the version: the 1.0.0 given here does not appear in the text.
    EXPECT_EQ (CardLayout::productStatusText (product, { true, true, "1.0.0" }), "Installed under its old name");

    // Longest first: a missing product's line never shortens; a kept one's shortens to the
    // version kept, and only while a newer one is out.
    InstalledProduct keptBack { true, false, "1.0.0" };
    // keptAt is the version the user holds on to. Here it is behind the catalog's 2.0.0, so the
    // line says so; in the next product both are 2.0.0 and the normal installed lines come back.
    keptBack.keptAt = "1.0.0";
    InstalledProduct keptAtNewest { true, false, "2.0.0" };
    keptAtNewest.keptAt = "2.0.0";
    struct LinesCase
    {
        const char* what;
        InstalledProduct installed;
        juce::StringArray expected;
    };
    // The order inside each expected list is part of the rule, since the fitting further down
    // takes the first line that has room. An old-name install drops straight to "Installed", with
    // no version in between.
    for (const auto& c : { LinesCase { "missing", {}, { "Not installed" } },
                           LinesCase { "installed", { true, false, "2.0.0" }, { "Installed 2.0.0", "Installed" } },
                           LinesCase { "under its old name", { true, true, "1.0.0" }, { "Installed under its old name", "Installed" } },
                           LinesCase { "kept back", keptBack, { "Kept at 1.0.0 " + dot + " 2.0.0 is out", "Kept at 1.0.0", "Kept" } },
                           LinesCase { "kept at the newest", keptAtNewest, { "Installed 2.0.0", "Installed" } } })
        EXPECT_EQ (CardLayout::productStatusLines (product, c.installed), c.expected) << c.what;

    // Six pixels a character, and each line may squeeze to 80 %: "Installed 2.0.0" is 90
    // pixels, "Installed" 54; the kept line 168, "Kept at 1.0.0" 78, "Kept" 24.
    const auto installed = CardLayout::productStatusLines (product, { true, false, "2.0.0" });
    const auto kept = CardLayout::productStatusLines (product, keptBack);
    // A list with a single line has nothing shorter to fall back to, so 71.9 pixels gives an empty
    // string here, where the two-line list still gives "Installed".
    const juce::StringArray missing { "Installed 2.0.0" };
    struct FitCase
    {
        // The case holds a reference, so the lists are named locals that outlive the loop.
        const juce::StringArray& lines;
        float room;
        const char* expected;
    };
    // The limits are 80 % of the widths above: 90 gives 72, so 72 pixels still takes "Installed
    // 2.0.0" and 71.9 does not. For the kept lines, 168 gives 134.4, so 134 drops to the second
    // line; 78 gives 62.4, so 60 drops to "Kept"; and 24 gives 19.2, so 19 leaves no text at all.
    for (const auto& c : { FitCase { installed, 90.0f, "Installed 2.0.0" }, FitCase { installed, 72.0f, "Installed 2.0.0" },
                           FitCase { installed, 71.9f, "Installed" }, FitCase { installed, 43.2f, "Installed" },
                           FitCase { installed, 43.0f, "" }, FitCase { missing, 71.9f, "" },
                           FitCase { kept, 140.0f, "Kept at 1.0.0 \xc2\xb7 2.0.0 is out" }, FitCase { kept, 134.0f, "Kept at 1.0.0" },
                           FitCase { kept, 60.0f, "Kept" }, FitCase { kept, 19.0f, "" } })
        EXPECT_EQ (CardLayout::fitStatusLine (c.lines, c.room, sixPerCharacter), juce::String::fromUTF8 (c.expected))
            << c.lines[0] << " in " << c.room;
}

TEST (CardLayoutTexts, TitleShrinksInHalfPixelsDownToItsMinimum)
{
    // The arguments are the text, the room in pixels, the largest height and the smallest. With
    // room to spare the largest height is kept.
    const auto roomy = CardLayout::titleFont ("Pad", 500.0f, 14.0f, 10.5f);
    EXPECT_FLOAT_EQ (roomy.getHeight(), 14.0f);

    // 60 pixels cannot hold this title at any allowed height, so the search ends at the minimum
    // and returns that font anyway; cutting the text is not its job.
    const auto squeezed = CardLayout::titleFont ("A very long product title indeed", 60.0f, 14.0f, 10.5f);
    EXPECT_FLOAT_EQ (squeezed.getHeight(), 10.5f);
    // JUCE gives extra kerning as a share of the font height, so 0.16 at 10.5 pixels adds 1.68
    // pixels a character. The share stays the same when the title shrinks.
    EXPECT_FLOAT_EQ (squeezed.getExtraKerningFactor(), 0.16f);

    // The same minimum is reached from a larger start: 23 down to 10.5 is 12.5 pixels, a whole
    // number of half-pixel steps, as 14 down to 10.5 is.
    const auto studioTitle = CardLayout::titleFont ("Elvarin Studio", 1.0f, 23.0f, 10.5f);
    EXPECT_FLOAT_EQ (studioTitle.getHeight(), 10.5f);

    // Never below 10, even when asked for less.
    EXPECT_FLOAT_EQ (CardLayout::titleFont ("Too long by far", 1.0f, 12.0f, 2.0f).getHeight(), 10.0f);
}

TEST (CardLayoutTexts, StudioStatusLineFollowsInstallAndOwnership)
{
    const auto product = studio();
    const juce::StringArray none;
    const juce::StringArray pro { "studio-pro" };

    struct Case
    {
        const char* what;
        InstalledProduct installed;
        // -1 stands for no install running; a value from 0 upwards is the share done.
        double progress;
        bool soon;
        juce::StringArray owned;
        juce::String expected;
    };
    // The cases run in order of precedence. A running install hides everything else, even a
    // current version. An installed copy counts as current when its version equals or exceeds
    // 1.9.0; the old name or an empty version makes it count as behind, so "1.9.0 is out" appears
    // even beside an installed 1.9.0. Only then do the soon flag and ownership matter, and soon
    // wins over an owned edition.
    for (const auto& c : {
             Case { "installing", { true, false, "1.9.0" }, 0.3, false, none, "Installing..." },
             Case { "current", { true, false, "1.9.0" }, -1.0, false, pro, "Installed 1.9.0 " + dot + " Elvarin Pro Studio on this computer" },
             Case { "newer than the catalog", { true, false, "2.0" }, -1.0, false, pro, "Installed 2.0 " + dot + " Elvarin Pro Studio on this computer" },
             Case { "old", { true, false, "1.2.0" }, -1.0, false, none, "Installed 1.2.0 " + dot + " 1.9.0 is out" },
             Case { "old name", { true, true, "1.9.0" }, -1.0, false, none, "Installed 1.9.0 " + dot + " 1.9.0 is out" },
             Case { "no version", { true, false, "" }, -1.0, false, none, "Installed (version unknown) " + dot + " 1.9.0 is out" },
             Case { "soon", {}, -1.0, true, pro, "Elvarin Studio opens to everyone early in 2027, the Lite edition free. Testers: sign in to install it now" },
             Case { "owned", {}, -1.0, false, pro, "Not installed " + dot + " Elvarin Pro Studio is yours" },
             Case { "nothing", {}, -1.0, false, none, "Not installed " + dot + " Elvarin Studio Lite is free" } })
    {
        // The function takes the edition's display name from its caller, so the test supplies the
        // one that fits: the free Lite when nothing is owned, the Pro otherwise.
        const auto editionName = c.owned.isEmpty() ? juce::String ("Elvarin Studio Lite") : juce::String ("Elvarin Pro Studio");
        EXPECT_EQ (CardLayout::studioStatusLine (product, c.installed, c.progress, c.soon, c.owned, editionName), c.expected) << c.what;
    }
}

TEST (CardLayoutTexts, EditionPillPrefersHereThenFreeThenOwnedThenPrice)
{
    const auto product = studio();
    const auto& lite = product.editions[0];
    const auto& proAi = product.editions[2];
    // Owning every edition, the free one included, shows which rule wins: Lite still reads FREE,
    // and reads ON THIS COMPUTER only when it is the installed one.
    const juce::StringArray ownsAll { "studio-lite", "studio-pro", "studio-pro-ai" };

    struct Case
    {
        const char* what;
        Catalog::Edition edition;
        bool here;
        juce::StringArray owned;
        const char* text;
        juce::Colour colour;
        bool launch;
    };
    // The last two cases use the same edition with the same launch text. It is flagged only while
    // the price is shown, so owning the edition turns it off. The price 249.0 is written without
    // decimals.
    for (const auto& c : { Case { "free even when owned", lite, false, ownsAll, "FREE", Palette::green, false },
                           Case { "installed free edition", lite, true, ownsAll, "ON THIS COMPUTER", Palette::accent, false },
                           Case { "owned", proAi, false, ownsAll, "OWNED", Palette::accent, false },
                           Case { "for sale, with its launch text", proAi, false, {}, "$249", Palette::amber, true } })
    {
        const auto badge = CardLayout::editionBadge (c.edition, c.here, c.owned);
        EXPECT_EQ (badge.text, juce::String (c.text)) << c.what;
        EXPECT_EQ (badge.colour, c.colour) << c.what;
        EXPECT_EQ (badge.showsLaunch, c.launch) << c.what;
    }
}

TEST (CardLayoutTexts, StudioPrimaryButtonOpensStartsOrInstalls)
{
    // The fields are label, tooltip, colour, enabled and kind. These two stand for the general
    // state that studioPrimaryButton rewords for the studio card.
    ButtonState install { "INSTALL", "", 0xFF12A184, true, ButtonKind::install };
    ButtonState update { "UPDATE", "Version 1.9.0 is out", 0xFFB9811D, true, ButtonKind::update };

    // Both flags are set: the first says the program is starting, the second that it can be
    // opened. Starting wins, and the button is disabled so that a second click cannot start it
    // again.
    const auto opening = CardLayout::studioPrimaryButton (install, true, true, "Elvarin Pro Studio");
    EXPECT_EQ (opening.label, "Opening Studio...");
    EXPECT_EQ (opening.tooltip, "Studio is starting");
    EXPECT_FALSE (opening.enabled);
    EXPECT_EQ (opening.kind, ButtonKind::opening);

    // When it can be opened, the label, tooltip, colour and kind of the passed install state are
    // all replaced, and the edition name goes into the tooltip.
    const auto open = CardLayout::studioPrimaryButton (install, false, true, "Elvarin Pro Studio");
    EXPECT_EQ (open.label, "Open Studio");
    EXPECT_EQ (open.tooltip, "Start Elvarin Studio (Elvarin Pro Studio on this computer)");
    EXPECT_EQ (open.colour, Palette::accent.getARGB());
    EXPECT_TRUE (open.enabled);
    EXPECT_EQ (open.kind, ButtonKind::open);

    EXPECT_EQ (CardLayout::studioPrimaryButton (install, false, false, "x").label, "Install Studio");
    // For an update only the label changes; the tooltip and colour must come through from the
    // state passed in.
    const auto updating = CardLayout::studioPrimaryButton (update, false, false, "x");
    EXPECT_EQ (updating.label, "Update Studio");
    EXPECT_EQ (updating.tooltip, update.tooltip);
    EXPECT_EQ (updating.colour, update.colour);
    // A working button passes through with its label as it was, so progress wording is not
    // overwritten.
    EXPECT_EQ (CardLayout::studioPrimaryButton ({ "WORKING...", "", 0, false, ButtonKind::working }, false, false, "x").label, "WORKING...");
    // The kind decides, not the label: a button labelled like another keeps its own.
    EXPECT_EQ (CardLayout::studioPrimaryButton ({ "INSTALL", "", 0, true, ButtonKind::buy }, false, false, "x").label, "INSTALL");
}

//==============================================================================
TEST (CardLayoutProductCard, NormalCardSplitsPictureTextAndStatusRow)
{
    // The picture takes half the width, 150. The text starts 12 below it at 162, and the kind line
    // and name, 15 and 23 high, together match the 38-pixel mark. The tagline follows after 6
    // pixels and the status row fills 246 to 276, which leaves 12 below it.
    const auto layout = CardLayout::layoutProductCard (300, 288, true, true);
    EXPECT_FLOAT_EQ (layout.pictureHeight, 150.0f);
    EXPECT_EQ (layout.mark, juce::Rectangle<float> (14, 162, 38, 38));
    EXPECT_FLOAT_EQ (layout.kindLine.getX(), 63.0f);
    EXPECT_EQ (layout.kindLine, juce::Rectangle<float> (63, 162, 223, 15));
    EXPECT_EQ (layout.name, juce::Rectangle<float> (63, 177, 223, 23));
    EXPECT_EQ (layout.tagline, juce::Rectangle<float> (14, 206, 272, 40));
    EXPECT_EQ (layout.statusRow, juce::Rectangle<float> (14, 246, 272, 30));

    // The buttons are placed from the right and bottom edges: 300 - 14 - 108 = 178 and 288 - 38 =
    // 250. The remove button lies 6 to the left of the action button: 178 - 6 - 78 = 94.
    EXPECT_EQ (layout.actionButton, juce::Rectangle<int> (178, 250, 108, 26));
    EXPECT_EQ (layout.removeButton, juce::Rectangle<int> (94, 250, 78, 26));
    // This comes to 72: both margins, the remove button, the action button with its 6-pixel gap,
    // and 8 pixels of air. From 14 the status ends at 86, 8 before the remove button at 94.
    EXPECT_FLOAT_EQ (layout.statusWidth, 300 - 28 - 78 - 114 - 8);

    // The tagline never runs into the status row, nor the buttons into the text.
    EXPECT_LE (layout.tagline.getBottom(), layout.statusRow.getY());
    EXPECT_GE ((float) layout.actionButton.getY(), layout.tagline.getBottom());
}

TEST (CardLayoutProductCard, RemoveButtonMovesRightWhenActionButtonIsHidden)
{
    // With no action button its 114 pixels go back to the status, which grows to 193, and the
    // remove button takes the right-hand place.
    const auto installed = CardLayout::layoutProductCard (307, 291, false, true);
    EXPECT_TRUE (installed.actionButton.isEmpty());
    EXPECT_EQ (installed.removeButton, juce::Rectangle<int> (307 - 14 - 78, 291 - 38, 78, 26));
    EXPECT_FLOAT_EQ (installed.statusWidth, 307 - 28 - 78 - 8);

    const auto fresh = CardLayout::layoutProductCard (307, 291, true, false);
    EXPECT_TRUE (fresh.removeButton.isEmpty());
    // The 6-pixel gap is counted with the action button even when no remove button stands beside
    // it, hence 114 and not 108.
    EXPECT_FLOAT_EQ (fresh.statusWidth, 307 - 28 - 114 - 8);
}

TEST (CardLayoutProductCard, TinyCardsGiveNoNegativeSizes)
{
    // Each size breaks a different sum: 20 is narrower than the two 14-pixel margins, at 60 the
    // text beside the mark would start at 63, and at 300 by 140 half the width is more than the
    // card's height.
    for (const auto size : { juce::Point<int> (0, 0), { 20, 30 }, { 60, 150 }, { 300, 140 } })
    {
        const auto layout = CardLayout::layoutProductCard (size.x, size.y, true, true);
        for (const auto& area : { layout.mark, layout.kindLine, layout.name, layout.tagline, layout.statusRow })
        {
            EXPECT_GE (area.getWidth(), 0.0f) << size.toString();
            EXPECT_GE (area.getHeight(), 0.0f) << size.toString();
        }
        EXPECT_GE (layout.pictureHeight, 0.0f);
    }
}

TEST (CardLayoutProductCard, StatusRowGivesThePillItsWidthAndTheRestToTheLine)
{
    const juce::Rectangle<float> row { 14, 246, 272, 30 };
    // The pill is 18 high and centred in the 30-pixel row, so it starts at 246 + 6. After its 40
    // pixels and a gap of 8, the line gets 150 - 48 = 102, not the row's full 272, because the
    // buttons need the remainder.
    const auto parts = CardLayout::layoutStatusRow (row, 150.0f, 40.0f);
    EXPECT_EQ (parts.pill, juce::Rectangle<float> (14, 252, 40, 18));
    EXPECT_EQ (parts.rest, juce::Rectangle<float> (62, 246, 102, 30));
    // The bar is 6 high and centred in the same area: 246 + 12 = 258.
    EXPECT_EQ (CardLayout::progressBar (parts.rest), juce::Rectangle<float> (62, 258, 102, 6));

    // A row narrower than the pill cuts the pill and leaves nothing for the line.
    const auto narrow = CardLayout::layoutStatusRow (row, 30.0f, 40.0f);
    EXPECT_FLOAT_EQ (narrow.pill.getWidth(), 30.0f);
    EXPECT_FLOAT_EQ (narrow.rest.getWidth(), 0.0f);
    // A negative width counts as none, so the pill gets zero width instead of a negative one.
    EXPECT_FLOAT_EQ (CardLayout::layoutStatusRow (row, -20.0f, 40.0f).pill.getWidth(), 0.0f);
}

//==============================================================================
TEST (CardLayoutStudioCard, PictureAppearsAt780AndStopsGrowingAt1128)
{
    struct Case
    {
        int width;
        float picture;
    };
    // The values match the smallest of three limits: the width less 560, 44 % of the width, and
    // twice the height. At 780 the first gives 220, at 1127 the second gives 495.88, and from 1128
    // the third holds it at 496. Below 780 there is no picture at all.
    for (const auto& c : { Case { 300, 0 }, Case { 779, 0 }, Case { 780, 220 }, Case { 1000, 440 },
                           Case { 1127, 495.88f }, Case { 1128, 496 }, Case { 1600, 496 } })
        EXPECT_NEAR (CardLayout::studioPictureWidth (c.width, 248), c.picture, 0.01) << c.width;
}

TEST (CardLayoutStudioCard, TextRowsShareA163PixelHeightOnA248HighCard)
{
    const auto layout = CardLayout::layoutStudioCard (1000, 248, true, true, true);
    // The picture is 440 wide after a half-pixel border, and the text keeps 24 pixels of padding
    // on both sides, which leaves 511.
    const float x = 440.5f + 24.0f;
    const float width = 1000.0f - 1.0f - 440.0f - 48.0f;
    EXPECT_EQ (layout.eyebrow, juce::Rectangle<float> (x, 20.5f, width, 16));
    EXPECT_EQ (layout.title, juce::Rectangle<float> (x, 36.5f, width, 34));
    EXPECT_EQ (layout.tagline, juce::Rectangle<float> (x, 70.5f, width, 20));
    // Heights and gaps up to the status line add up to 16 + 34 + 20 + 12 + 58 + 12 = 152, so 11 of
    // the 163 pixels remain for it.
    EXPECT_EQ (layout.editions, juce::Rectangle<float> (x, 102.5f, width, 58));
    EXPECT_EQ (layout.status, juce::Rectangle<float> (x, 172.5f, width, 11));  // only 11 of 18 are left
    EXPECT_FLOAT_EQ (layout.status.getBottom() - 20.5f, 163.0f);
    // No room below the line: the bar overlaps its lower part.
    EXPECT_EQ (layout.progressBar, juce::Rectangle<float> (x, 180.5f, width, 6));

    // A taller card gives the line its full height and the bar its own gap.
    const auto tall = CardLayout::layoutStudioCard (1000, 300, true, true, true);
    // The 52 extra pixels make room for 152 + 18 = 170, so nothing is squeezed any more.
    EXPECT_FLOAT_EQ (tall.status.getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (tall.progressBar.getY(), tall.status.getBottom() + 2.0f);
}

TEST (CardLayoutStudioCard, ButtonsRunFromThePictureEdgeAndSkipHiddenOnes)
{
    const auto all = CardLayout::layoutStudioCard (1000, 248, true, true, true);
    // Buttons use whole pixels, so the text edge at 464.5 becomes 465. The next ones follow 10
    // pixels after the one before: 465 + 164 + 10 = 639 and 639 + 156 + 10 = 805.
    EXPECT_EQ (all.primaryButton, juce::Rectangle<int> (465, 193, 164, 34));
    EXPECT_EQ (all.proButton, juce::Rectangle<int> (639, 193, 156, 34));
    EXPECT_EQ (all.proAiButton, juce::Rectangle<int> (805, 193, 156, 34));

    const auto offersOnly = CardLayout::layoutStudioCard (1000, 248, false, false, true);
    EXPECT_TRUE (offersOnly.primaryButton.isEmpty());
    // Hidden buttons take neither width nor gap, so the last one moves to the first place.
    EXPECT_EQ (offersOnly.proAiButton, juce::Rectangle<int> (465, 193, 156, 34));

    // Without a picture the buttons start at 25 and shrink to what is left before 23 from the edge.
    const auto narrow = CardLayout::layoutStudioCard (400, 248, true, true, true);
    EXPECT_EQ (narrow.primaryButton, juce::Rectangle<int> (25, 193, 164, 34));
    EXPECT_EQ (narrow.proButton, juce::Rectangle<int> (199, 193, 156, 34));
    // The row may reach 375. From 365 that leaves 10 of the usual 156 pixels, and the button is
    // cut to fit instead of running over the card's edge.
    EXPECT_EQ (narrow.proAiButton, juce::Rectangle<int> (365, 193, 10, 34));
    EXPECT_EQ (narrow.proAiButton.getRight(), 400 - 25);
}

TEST (CardLayoutStudioCard, EditionBoxesShareTheRowTenApart)
{
    const auto boxes = CardLayout::editionBoxes ({ 100.5f, 102.5f, 487, 58 }, 3);
    // An assertion, not an expectation, because the lines below index into the vector.
    ASSERT_EQ (boxes.size(), 3u);
    // Two gaps of 10 leave 467 for three boxes, about 155.67 each; the fractions are why these
    // checks allow a small tolerance.
    EXPECT_NEAR (boxes[0].getWidth(), (487.0f - 20.0f) / 3.0f, 0.001);
    EXPECT_NEAR (boxes[1].getX() - boxes[0].getRight(), 10.0f, 0.001);
    EXPECT_NEAR (boxes[2].getRight(), 100.5f + 487.0f, 0.001);
    // No editions give an empty list, so a caller can loop over the result without a check of its
    // own.
    EXPECT_TRUE (CardLayout::editionBoxes ({ 0, 0, 100, 58 }, 0).empty());

    // The name is inset 12 pixels on both sides and starts 9 below the box's top.
    const auto parts = CardLayout::layoutEditionBox ({ 100, 100, 150, 58 });
    EXPECT_EQ (parts.name, juce::Rectangle<float> (112, 109, 126, 20));
    // The band is taller or equal to the pill and only its centre is fixed: 139, less half of an
    // 18-pixel pill, gives 130.
    EXPECT_FLOAT_EQ (parts.pillBand.getCentreY() - 9.0f, 130.0f);  // the pill's top: box y + 30
}
