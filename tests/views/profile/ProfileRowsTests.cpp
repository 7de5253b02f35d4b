/*
 * Checks the ProfileRows functions that turn catalog, installation, shop and credit data into the
 * texts and colours of the profile page. Each test passes plain values in and compares exact
 * strings, with no component and no message loop, so a change of wording has to be made here too.
 * The tests share just a product builder and the middle dot, and none depends on another having
 * run.
 */
#include "views/profile/ProfileRows.h"

#include "views/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
// Built from its code point because a juce::String made from a plain char literal expects ASCII.
// It is the same character that other checks spell as the UTF-8 bytes C2 B7.
const juce::String dot = juce::String::charToString ((juce::juce_wchar) 0x00B7);

// The defaults give a product that is neither free nor priced, so a test names only what its case
// turns on.
Catalog::Product product (const char* id, const char* family, const char* version, bool isFree = false, double price = 0.0)
{
    Catalog::Product p;
    p.id = id;
    p.name = juce::String (family) + " " + id;
    p.family = family;
    p.version = version;
    p.free = isFree;
    p.price = price;
    return p;
}

TEST (ProfileComputerRows, NineRowsInOrderWithTheirRules)
{
    // One set of facts for the whole table of rows. The empty hub version is deliberate input: it
    // must come out as "test build" rather than as a blank.
    ProfileRows::ComputerFacts facts;
    facts.computerName = "studio-pc";
    facts.systemName = "Debian GNU/Linux 12 (bookworm)";
    facts.pluginFolder = "/usr/local/lib/vst3";
    facts.studioFolder = "/opt/vorn-audio";
    facts.studioEdition = "Elvarin Studio Lite";
    facts.catalogVerified = true;
    facts.catalogSource = "https://www.vornaudio.example/hub/catalog.json";
    facts.shopUrl = "http://127.0.0.1:8080/shop-sim";
    facts.shopSimulated = true;
    facts.lastChecked = juce::Time (2026, 11, 3, 14, 5);  // months count from 0: December
    facts.hubVersion = "";

    const auto rows = ProfileRows::computerRows (facts);
    // Rows are compared by position, so their order is part of what is checked. "Install for" is
    // the one row with choices instead of a text, and 0 is its first choice.
    const std::vector<ProfileRows::InfoRow> expected {
        { "Computer", "studio-pc" },
        { "System", "Debian GNU/Linux 12 (bookworm)" },
        { "Install for", "", ProfileRows::installForChoices, 0 },
        { "Plugins go to", "/usr/local/lib/vst3" },
        { "Studio goes to", "/opt/vorn-audio" },
        { "Studio here", "Elvarin Studio Lite" },
        { "Catalog", "www.vornaudio.example, signed" },
        { "Shop", "http://127.0.0.1:8080/shop-sim (test shop)" },
        { "Last checked", "3 Dec 2026, 14:05" },
        { "Hub version", "test build" },
    };
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ (rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Checked on its own first, so that a row in the wrong place can be told from a row with a
        // wrong value.
        EXPECT_EQ (rows[i].label, expected[i].label);
        EXPECT_EQ (rows[i], expected[i]) << rows[i].label;
    }

    // Row 2 is "Install for"; the flag moves its choice from 0 to 1.
    facts.installsJustForMe = true;
    EXPECT_EQ (ProfileRows::computerRows (facts)[2].chosen, 1) << "the choice shows which is taken";
}

TEST (ProfileComputerRows, CatalogShopAndVersionValues)
{
    // The arguments are developer, verified and source. Developer is decided first, and then
    // neither the signature nor the source changes the text.
    EXPECT_EQ (ProfileRows::catalogValue (true, false, "/home/me/build/_hub/catalog.json"),
               "this PC (the developer's: everything installs)");
    EXPECT_EQ (ProfileRows::catalogValue (true, true, "https://www.vornaudio.example/hub/catalog.json"),
               "this PC (the developer's: everything installs)")
        << "a developer catalog says so even when signed";
    EXPECT_EQ (ProfileRows::catalogValue (false, false, "https://www.vornaudio.example/hub/catalog.json"), "unsigned");
    // Only the host is shown, so port 8123 and the path disappear. The shop's value below keeps
    // its whole address.
    EXPECT_EQ (ProfileRows::catalogValue (false, true, "http://127.0.0.1:8123/hub/catalog.json"), "127.0.0.1, signed");
    // A plain path has no host to show, so the text says that it is a file.
    EXPECT_EQ (ProfileRows::catalogValue (false, true, "/srv/catalog.json"), "a file on this computer, signed");

    EXPECT_EQ (ProfileRows::shopValue ("https://shop.example", false), "https://shop.example");
    EXPECT_EQ (ProfileRows::hubVersionValue ("0.6.2"), "0.6.2");
    // Month 0 is January, and hours and minutes are padded to two digits: 9 and 7 become 09:07.
    EXPECT_EQ (ProfileRows::lastCheckedValue (juce::Time (2027, 0, 15, 9, 7)), "15 Jan 2027, 09:07");
}

TEST (ProfileProductEntries, StatusLineAndColourFollowWhatIsInstalled)
{
    const auto plugin = product ("poly", "Corvale", "1.2.0");
    const auto noFamily = product ("lone", "", "2.0.0");

    struct Case
    {
        Catalog::Product product;
        InstalledProduct installed;
        juce::String text;
        juce::Colour colour;
    };
    // The catalog offers 1.2.0 of the plugin throughout. An installed 1.1.9 or an unknown version
    // counts as behind and turns amber. The old name wins over the version: even an installed
    // 1.2.0 asks for UPDATE. Keeping 1.1.9 on purpose still mentions 1.2.0, but in the muted
    // colour.
    const Case cases[] = {
        { plugin, {}, "Corvale " + dot + " version 1.2.0", Palette::muted },
        { noFamily, {}, " " + dot + " version 2.0.0", Palette::muted },
        { plugin, { true, false, "1.2.0" }, "1.2.0 " + dot + " up to date", Palette::muted },
        { plugin, { true, false, "1.1.9" }, "1.1.9 " + dot + " 1.2.0 is out", Palette::amber },
        { plugin, { true, false, "" }, "version unknown " + dot + " 1.2.0 is out", Palette::amber },
        { plugin, { true, true, "1.2.0" }, "Under its old name " + dot + " UPDATE renames it", Palette::amber },
        { plugin, { true, false, "1.1.9", InstallScope::everyone, false, "", "1.1.9" }, "Kept at 1.1.9 " + dot + " 1.2.0 is out", Palette::muted },
    };

    for (const auto& c : cases)
    {
        // Each case runs as a catalog of one product. Those that aren't installed still have an
        // entry in the map, with present false, so being listed there doesn't make a product
        // installed.
        const auto entries = ProfileRows::productEntries ({ c.product }, { { c.product.id, c.installed } }, {});
        ASSERT_EQ (entries.size(), 1u);
        EXPECT_EQ (entries[0].statusText, c.text);
        EXPECT_EQ (entries[0].statusColour, c.colour) << c.text;
        EXPECT_EQ (entries[0].installed, c.installed.present) << c.text;
    }
}

TEST (ProfileProductEntries, KeepCatalogOrderAndCarryTheBadge)
{
    auto paid = product ("paid", "Ostra", "1.0.0", false, 19.0);
    auto free = product ("free", "Ostra", "1.0.0", true);
    auto soon = product ("soon", "Ostra", "1.0.0", false, 59.0);
    // Has a price as well, so its badge shows that "soon" wins over $59.
    soon.access = "soon";

    ProductStatus freeStatus;
    freeStatus.free = true;
    ProductStatus paidStatus;
    paidStatus.price = 19.0;
    // "soon" is left out of the statuses on purpose, and only the one in the middle is installed,
    // which must not move it to the front.
    const auto entries = ProfileRows::productEntries ({ paid, free, soon }, { { "free", { true, false, "1.0.0" } } },
                                                      { { "paid", paidStatus }, { "free", freeStatus } });

    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].catalogIndex, 0);
    EXPECT_EQ (entries[0].badgeText, "$19");
    EXPECT_EQ (entries[0].badgeColour, Palette::amber);
    EXPECT_EQ (entries[1].badgeText, "FREE");
    EXPECT_EQ (entries[1].badgeColour, Palette::green);
    EXPECT_TRUE (entries[1].installed);
    EXPECT_EQ (entries[2].badgeText, "SOON") << "a product missing from the statuses still gets its badge";
}

TEST (ProfileTiles, CountsSubtitlesAndColours)
{
    // With the installed versions below, "a" is behind (1.0.0 against 2.0.0), "b" is current and
    // "c" is missing. That gives 2 installed, 1 update and 1 to install, and "a" is also the
    // single free product.
    const auto a = product ("a", "F", "2.0.0", true);
    const auto b = product ("b", "F", "1.0.0");
    const auto c = product ("c", "F", "1.0.0");
    const InstalledMap installed { { "a", { true, false, "1.0.0" } }, { "b", { true, false, "1.0.0" } } };
    ProductStatus owned;
    owned.owned = true;

    // The last argument tells whether someone is signed in. It turns the fourth tile from FREE
    // into OWNED.
    const auto signedOut = ProfileRows::summaryTiles ({ a, b, c }, installed, {}, false);
    EXPECT_EQ (signedOut[0].title, "INSTALLED");
    EXPECT_EQ (signedOut[0].value, "2");
    EXPECT_EQ (signedOut[0].subtitle, "of 3 VORN AUDIO products");
    EXPECT_EQ (signedOut[1].value, "1");
    EXPECT_EQ (signedOut[1].subtitle, "UPDATE ALL installs them");
    EXPECT_EQ (signedOut[1].valueColour, Palette::amber);
    EXPECT_EQ (signedOut[2].value, "1");
    EXPECT_EQ (signedOut[2].subtitle, "INSTALL ALL adds what you may have");
    EXPECT_EQ (signedOut[3].title, "FREE");
    EXPECT_EQ (signedOut[3].value, "1");
    EXPECT_EQ (signedOut[3].valueColour, Palette::green);

    auto keptBack = installed;
    // Keeps "a" at its installed 1.0.0, so the 2.0.0 in the catalog no longer counts and the
    // update tile drops from 1 to 0. The change is made on a copy, leaving the shared map as it
    // was.
    keptBack[a.id].keptAt = keptBack[a.id].version;
    EXPECT_EQ (ProfileRows::summaryTiles ({ a, b, c }, keptBack, {}, false)[1].value, "0") << "a kept version is no update to count";

    // One product, installed and current, leaves nothing to update, install or own, so each tile
    // shows its text for zero and the update count loses its amber.
    const auto nothing = ProfileRows::summaryTiles ({ b }, { { "b", { true, false, "1.0.0" } } }, {}, true);
    EXPECT_EQ (nothing[1].subtitle, "everything is up to date");
    EXPECT_EQ (nothing[1].valueColour, Palette::ink);
    EXPECT_EQ (nothing[2].subtitle, "everything is here");
    EXPECT_EQ (nothing[3].title, "OWNED");
    EXPECT_EQ (nothing[3].subtitle, "nothing bought yet");

    // The subtitle follows the number: one owned product is singular, two are plural.
    EXPECT_EQ (ProfileRows::summaryTiles ({ b }, {}, { { "b", owned } }, true)[3].subtitle, "product bought");
    EXPECT_EQ (ProfileRows::summaryTiles ({ b, c }, {}, { { "b", owned }, { "c", owned } }, true)[3].subtitle, "products bought");
}

TEST (ProfileCredits, PackLabelsBalanceAndPlanLines)
{
    EXPECT_EQ (ProfileRows::packLabel (2500, 19.99), "Buy 2,500 credits " + dot + " $19.99");
    // A whole price drops its decimals, so 20.0 shows as $20 while 19.99 keeps both digits.
    EXPECT_EQ (ProfileRows::packLabel (2500, 20.0), "Buy 2,500 credits " + dot + " $20");
    EXPECT_EQ (ProfileRows::packTooltip (500, true), "Buy 500 credits for Wisp (a simulated purchase: nothing is charged)");
    EXPECT_EQ (ProfileRows::packTooltip (500, false), "Buy 500 credits for Wisp");

    EXPECT_EQ (ProfileRows::withThousands (0), "0");
    EXPECT_EQ (ProfileRows::withThousands (999), "999");
    EXPECT_EQ (ProfileRows::withThousands (1234567), "1,234,567");
    // Rounded to whole credits before grouping: 2499.6 becomes 2500 and then "2,500".
    EXPECT_EQ (ProfileRows::balanceText (2499.6), "2,500 credits");

    // planLine takes seconds while juce::Time counts milliseconds, hence the division. Month 1 is
    // February, which gives "5 Feb".
    const auto renews = juce::Time (2027, 1, 5, 12, 0).toMilliseconds() / 1000;
    // The plan's key picks the sentence. An empty key with no credits invites a purchase, while an
    // unknown key with credits left is described as credits from packs.
    EXPECT_EQ (ProfileRows::planLine ("proai", 10, renews), "Elvarin Pro Studio AI: 2,500 credits a month for 3 months (the next on 5 Feb)");
    EXPECT_EQ (ProfileRows::planLine ("plan", 10, 0), "A monthly plan: 2,500 credits a month");
    EXPECT_EQ (ProfileRows::planLine ("pro", 10, renews), "Elvarin Pro Studio: 150 credits to try Wisp, then packs");
    EXPECT_EQ (ProfileRows::planLine ("", 0, 0), "No credits yet: Elvarin Pro Studio AI comes with 2,500 a month, or buy a pack");
    EXPECT_EQ (ProfileRows::planLine ("other", 5, 0), "Credits from packs; Elvarin Pro Studio AI adds 2,500 a month");
}
}

TEST (ProfileRowsPacks, TheStorefrontsPacksInNumericOrder)
{
    // Three credit packs and one ordinary product, which must not appear among the packs.
    Shop::Storefront storefront;
    storefront.products["credits-500"] = { "500 credits", 4.99, false };
    storefront.products["credits-2500"] = { "2,500 credits", 19.99, false };
    storefront.products["credits-1000"] = { "1,000 credits", 8.99, false };
    storefront.products["corvale-poly"] = { "Corvale Poly", 49.0, false };

    // The map lists "credits-1000" before "credits-500"; the page wants the smallest first.
    const std::vector<ProfileRows::CreditPack> expected { { 500, 4.99 }, { 1000, 8.99 }, { 2500, 19.99 } };
    // Compared as text, the ids run 1000, 2500, 500; compared as numbers they run 500, 1000, 2500.
    EXPECT_EQ (ProfileRows::creditPacks (storefront), expected);
    EXPECT_TRUE (ProfileRows::creditPacks ({}).empty());
    EXPECT_EQ (ProfileRows::packLabel (2500, 19.99), juce::String::fromUTF8 ("Buy 2,500 credits \xc2\xb7 $19.99"));
    EXPECT_EQ (ProfileRows::packLabel (2500, 20.0), juce::String::fromUTF8 ("Buy 2,500 credits \xc2\xb7 $20"));
}
