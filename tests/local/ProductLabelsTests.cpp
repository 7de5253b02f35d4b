/*
 * Pins down what the Hub says about a product: its badge, its button, the line on what is
 * installed and the longer text on why it can't be had yet. A Setup gathers product, shop, account
 * and disk, and its chained modifiers build one situation. status() puts that through the real
 * statusFor, and badgeFor or buttonFor turns the result into a label, so a change in statusFor can
 * fail tests here too. Rows in which several conditions hold at once fix which of them wins. The
 * installed lines and the explanations take their input directly, without a Setup.
 */
#include "local/ProductLabels.h"

#include "local/StatusColours.h"
#include "LocalTestProducts.h"

#include <gtest/gtest.h>

// Everything here is local to this file, so suites and helpers never meet another file's.
namespace
{
/** One product in one situation: the catalog entry, the shop, the account and the disk. */
struct Setup
{
    Catalog::Product product;
    // status() hands this over by address, so a Setup always has a storefront; the situation
    // without one can't be built from here.
    Shop::Storefront storefront;
    bool signedIn = false;
    bool accountTester = false;
    bool developerCatalog = false;
    // This and working go to buttonFor directly. status() reads neither, so the badge can't depend
    // on what is on the disk.
    InstalledProduct installed;
    bool working = false;

    ProductStatus status() const { return statusFor (product, developerCatalog, &storefront, signedIn, accountTester); }

    // clang-format off
    Setup withAccess (const char* access) const { auto copy = *this; copy.product.access = access; return copy; }
    // Like the other modifiers this changes a copy and returns it, so calls chain and the setup
    // they start from stays as it was. Together with present() it puts two versions side by side,
    // such as "1.2" on disk against "1.10" in the catalog.
    Setup withCatalogVersion (const char* version) const { auto copy = *this; copy.product.version = version; return copy; }
    // Changes the shop's price only. The catalog's stays in product.price, which is how listedAt
    // (0.0) on a $49 product can show the fallback to $49.
    Setup listedAt (double price) const { auto copy = *this; copy.storefront.products[product.id].price = price; return copy; }
    // Sets the flag in the shop's listing but signs nobody in. A paid product is then owned but
    // not owned on the account, so its button still says BUY until signedInAs() is added.
    Setup ownedInShop() const { auto copy = *this; copy.storefront.products[product.id].owned = true; return copy; }
    // Takes an id because the shop lists Studio's editions separately: owning "studio-pro" has to
    // make the product "studio" count as owned.
    Setup ownedInShop (const char* id) const { auto copy = *this; copy.storefront.products[id].owned = true; return copy; }
    // A simulated shop sells to signed-in testers only, unless it is open to all, and no modifier
    // here sets that. The same $49 product goes from BUY to SOON for a guest.
    Setup testShop() const { auto copy = *this; copy.storefront.simulated = true; return copy; }
    Setup signedInAs (bool isTester) const { auto copy = *this; copy.signedIn = true; copy.accountTester = isTester; return copy; }
    Setup fromDeveloperCatalog() const { auto copy = *this; copy.developerCatalog = true; return copy; }
    // This, underOldName() and keptAt() each replace the whole installed record, so the last one
    // in a chain wins. The values are, in order: present, under an earlier name, version.
    Setup present (const char* version) const { auto copy = *this; copy.installed = { true, false, version }; return copy; }
    Setup underOldName (const char* version) const { auto copy = *this; copy.installed = { true, true, version }; return copy; }
    Setup isWorking() const { auto copy = *this; copy.working = true; return copy; }
    // The kept version is also the installed one. With "1.0.0" against the catalog's 2.0.0 the
    // update is still offered, but its tooltip says that updating ends the keeping.
    Setup keptAt (const char* version) const { auto copy = *this; copy.installed = { true, false, version }; copy.installed.keptAt = version; return copy; }
    // clang-format on
};

// Free, paid and unpriced products share one id, name and version, so the expected tooltips can be
// fixed strings. Version 2.0.0 leaves room on both sides: present ("1.0.0") is older, present
// ("3.0.0") newer. The shop counts as a real one until testShop() is called.
Setup productSetup (bool isFree, double price)
{
    Setup setup;
    setup.product = LocalTestProducts::plugin ("aurora", "Aurora.vst3", "2.0.0");
    setup.product.name = "Aurora";
    setup.product.free = isFree;
    setup.product.price = price;
    setup.storefront.ok = true;
    return setup;
}

Setup freeProduct() { return productSetup (true, 0.0); }
Setup paidProduct() { return productSetup (false, 49.0); }
// Not free, yet without a price: a price of 0 doesn't make a product free. It shows SOON until the
// storefront lists a price, as listedAt (25.0) does to give "$25".
Setup unpricedProduct() { return productSetup (false, 0.0); }

Setup studioSetup()
{
    Setup setup;
    setup.product = LocalTestProducts::studio();
    // No label may show this price. statusFor gives a product with editions a price of 0, so the
    // badge says LITE FREE and no button offers Studio for $99.
    setup.product.price = 99.0;
    setup.product.version = "2.0.0";
    setup.storefront.ok = true;
    return setup;
}

// Sets all five fields, so a table row spells out the whole button and not just its label.
ButtonState button (const char* label, juce::uint32 colour, bool enabled, ButtonKind kind, const char* tooltip)
{
    ButtonState state;
    state.label = label;
    state.colour = colour;
    state.enabled = enabled;
    state.kind = kind;
    // A plain const char* given to juce::String is expected to be ASCII; going through
    // CharPointer_UTF8 lets a tooltip hold other characters too.
    state.tooltip = juce::CharPointer_UTF8 (tooltip);
    return state;
}

constexpr auto accent = StatusColours::accent;
constexpr auto green = StatusColours::green;
constexpr auto amber = StatusColours::amber;
constexpr auto muted = StatusColours::muted;

constexpr auto earlierName = "Installed under its earlier name: updating gives it the new one";
// The product's name is part of these texts, so they fit only setups made by productSetup().
// Studio has a test of its own with its own name in the text.
constexpr auto buyTip = "Buy Aurora in the VORN AUDIO shop; it installs here once it's yours";
constexpr auto onSaleSoonTip = "Aurora goes on sale when the shop opens. Testers: sign in with your test account to buy";
constexpr auto inTestingTip = "Aurora is in testing: it opens to everyone at its launch";
constexpr auto notOutTip = "Aurora isn't out yet";

// Literal values, because the tables below take their colours from the same constants and would
// pass whatever those held. The leading FF is the alpha byte, so all four are opaque.
TEST (StatusColoursPalette, AreThePaletteColours)
{
    EXPECT_EQ (StatusColours::accent, 0xFF6B4EF6u);
    EXPECT_EQ (StatusColours::green, 0xFF12A184u);
    EXPECT_EQ (StatusColours::amber, 0xFFB9811Du);
    EXPECT_EQ (StatusColours::muted, 0xFF737378u);
}

// formatPrice

struct PriceCase
{
    double dollars;
    const char* expected;
};

class FormatPriceRule : public ::testing::TestWithParam<PriceCase>
{};

// A price less than half a cent from a whole dollar loses its decimals: 19.996 is 0.004 from 20
// and gives "$20", while 19.994 is 0.006 away and gives "$19.99". Without that step 49.999 would
// come out as "$50.00". Other prices keep both decimals, so 0.1 is "$0.10", and thousands get no
// separator.
TEST_P (FormatPriceRule, WholeWithinHalfACentElseTwoDecimals)
{
    EXPECT_EQ (formatPrice (GetParam().dollars), GetParam().expected) << GetParam().dollars;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, FormatPriceRule, ::testing::Values (
    PriceCase { 49.999, "$50" },
    PriceCase { 49.5, "$49.50" },
    PriceCase { 49.0, "$49" },
    PriceCase { 49.99, "$49.99" },
    PriceCase { 19.996, "$20" },
    PriceCase { 19.994, "$19.99" },
    PriceCase { 50.004, "$50" },
    PriceCase { 0.1, "$0.10" },
    PriceCase { 0.004, "$0" },
    PriceCase { 0.0, "$0" },
    PriceCase { 1299.0, "$1299" },
    PriceCase { 1234.5, "$1234.50" }));
// clang-format on

// badgeFor

// Cases hold a function that builds the setup, not the setup itself: a parameter lives
// until after JUCE's leak detector has counted (Catalog::Product holds StringArrays).
using MakeSetup = Setup (*)();

struct BadgeCase
{
    const char* description;
    MakeSetup makeSetup;
    const char* text;
    juce::uint32 colour;
};

// GoogleTest finds this through the parameter's namespace and prints the description with the
// test's parameter. Without it the struct would be shown as raw bytes, so it has to stay in the
// same namespace as BadgeCase.
void PrintTo (const BadgeCase& c, std::ostream* out) { *out << c.description; }

class ProductBadgeRule : public ::testing::TestWithParam<BadgeCase>
{};

// Rows whose conditions overlap fix the order. A product with editions says OWNED or LITE FREE,
// even with access "soon". A free one says FREE whatever the shop lists. For the rest OWNED beats
// "soon", "soon" beats a price, and SOON is also the answer when no price is known. So a $49
// product with access "soon" says SOON, and OWNED once it is bought.
TEST_P (ProductBadgeRule, FirstConditionThatHolds)
{
    const auto& c = GetParam();
    const auto setup = c.makeSetup();
    // The badge's third value is expected to be true exactly when the text is SOON, so it is
    // worked out here instead of filling a column in the table.
    EXPECT_EQ (badgeFor (setup.product, setup.status()), (ProductBadge { c.text, c.colour, juce::String (c.text) == "SOON" })) << c.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, ProductBadgeRule, ::testing::Values (
    BadgeCase { "Studio, nothing owned", [] { return studioSetup(); }, "LITE FREE", green },
    BadgeCase { "Studio, an edition owned", [] { return studioSetup().ownedInShop ("studio-pro"); }, "OWNED", accent },
    BadgeCase { "Studio, the product id owned", [] { return studioSetup().ownedInShop ("studio"); }, "OWNED", accent },
    BadgeCase { "Studio, soon, nothing owned", [] { return studioSetup().withAccess ("soon"); }, "LITE FREE", green },
    BadgeCase { "free", [] { return freeProduct(); }, "FREE", green },
    BadgeCase { "free that the storefront lists as owned", [] { return freeProduct().ownedInShop().signedInAs (false); }, "FREE", green },
    BadgeCase { "free with a price", [] { return freeProduct().listedAt (10.0); }, "FREE", green },
    BadgeCase { "paid and owned", [] { return paidProduct().ownedInShop().signedInAs (false); }, "OWNED", accent },
    BadgeCase { "paid", [] { return paidProduct(); }, "$49", amber },
    BadgeCase { "paid, storefront price", [] { return paidProduct().listedAt (39.5); }, "$39.50", amber },
    BadgeCase { "paid, storefront price 0 keeps the catalog's", [] { return paidProduct().listedAt (0.0); }, "$49", amber },
    BadgeCase { "paid, only testers", [] { return paidProduct().withAccess ("testers"); }, "$49", amber },
    BadgeCase { "paid in a closed test shop", [] { return paidProduct().testShop(); }, "$49", amber },
    BadgeCase { "soon with a price, even when it can be bought", [] { return paidProduct().withAccess ("soon"); }, "SOON", muted },
    BadgeCase { "soon, owned", [] { return paidProduct().withAccess ("soon").ownedInShop().signedInAs (false); }, "OWNED", accent },
    BadgeCase { "no price anywhere", [] { return unpricedProduct(); }, "SOON", muted },
    BadgeCase { "no catalog price, storefront price", [] { return unpricedProduct().listedAt (25.0); }, "$25", amber }));
// clang-format on

TEST (ProductBadgeRule, FreeProductListedAsOwnedIsNotOwned)
{
    // Signed in and listed as owned, which would make a paid product OWNED. The first check shows
    // that statusFor already drops the ownership, so badgeFor doesn't have to put FREE before
    // OWNED to get this right.
    const auto setup = freeProduct().ownedInShop().signedInAs (false);
    EXPECT_FALSE (setup.status().owned);
    EXPECT_EQ (badgeFor (setup.product, setup.status()).text, "FREE");
}

// buttonFor

struct ButtonCase
{
    const char* description;
    MakeSetup makeSetup;
    // SOON is expected to be enabled, so it still takes a click, while WORKING... and INSTALLED
    // are disabled.
    ButtonState expected;
};

void PrintTo (const ButtonCase& c, std::ostream* out) { *out << c.description; }

class ProductButtonRule : public ::testing::TestWithParam<ButtonCase>
{};

// Work in progress wins over everything, even SOON. Next comes an up-to-date copy on disk, which
// says INSTALLED even if the account couldn't install it. Then INSTALL or UPDATE where installing
// is allowed, BUY where the shop sells at a price, and SOON for what is left. Access "soon" rules
// out both installing and buying, unless the catalog is a developer one; access "testers" leaves
// buying open, so a guest still sees BUY $49.
TEST_P (ProductButtonRule, FirstCaseThatHolds)
{
    const auto& c = GetParam();
    const auto setup = c.makeSetup();
    // While working, the label changes but colour and tooltip still tell the situation: amber with
    // "Version 2.0.0 is out" when 1.0.0 is being replaced, green for a free product, accent for a
    // paid one. An UPDATE is amber whether the product is free or paid. Versions compare by
    // number, so "1.2" is older than "1.10" and equal to "1.2.0", and an empty version counts as
    // out of date.
    EXPECT_EQ (buttonFor (setup.product, setup.installed, setup.working, setup.status()), c.expected) << c.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Working, ProductButtonRule, ::testing::Values (
    ButtonCase { "free, installing", [] { return freeProduct().isWorking(); }, button ("WORKING...", green, false, ButtonKind::working, "") },
    ButtonCase { "paid and owned, installing", [] { return paidProduct().ownedInShop().signedInAs (false).isWorking(); }, button ("WORKING...", accent, false, ButtonKind::working, "") },
    ButtonCase { "updating an old version", [] { return freeProduct().present ("1.0.0").isWorking(); }, button ("WORKING...", amber, false, ButtonKind::working, "Version 2.0.0 is out") },
    ButtonCase { "updating from an earlier name", [] { return freeProduct().underOldName ("2.0.0").isWorking(); }, button ("WORKING...", amber, false, ButtonKind::working, earlierName) },
    ButtonCase { "removing an up-to-date product", [] { return freeProduct().present ("2.0.0").isWorking(); }, button ("WORKING...", green, false, ButtonKind::working, "") },
    ButtonCase { "working wins over SOON", [] { return paidProduct().withAccess ("soon").isWorking(); }, button ("WORKING...", accent, false, ButtonKind::working, "") }));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P (Installed, ProductButtonRule, ::testing::Values (
    ButtonCase { "free, up to date", [] { return freeProduct().present ("2.0.0"); }, button ("INSTALLED", green, false, ButtonKind::installed, "") },
    ButtonCase { "owned, up to date", [] { return paidProduct().ownedInShop().signedInAs (false).present ("2.0.0"); }, button ("INSTALLED", accent, false, ButtonKind::installed, "") },
    ButtonCase { "installed newer than the catalog", [] { return freeProduct().present ("3.0.0"); }, button ("INSTALLED", green, false, ButtonKind::installed, "") },
    ButtonCase { "1.2 against 1.2.0", [] { return freeProduct().present ("1.2").withCatalogVersion ("1.2.0"); }, button ("INSTALLED", green, false, ButtonKind::installed, "") },
    ButtonCase { "present but not ours to install", [] { return paidProduct().present ("2.0.0"); }, button ("INSTALLED", accent, false, ButtonKind::installed, "") },
    ButtonCase { "present but soon", [] { return paidProduct().withAccess ("soon").present ("2.0.0"); }, button ("INSTALLED", accent, false, ButtonKind::installed, "") }));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P (InstallAndUpdate, ProductButtonRule, ::testing::Values (
    ButtonCase { "free", [] { return freeProduct(); }, button ("INSTALL", green, true, ButtonKind::install, "") },
    ButtonCase { "owned on the account", [] { return paidProduct().ownedInShop().signedInAs (false); }, button ("INSTALL", accent, true, ButtonKind::install, "") },
    ButtonCase { "1.2 against 1.10", [] { return freeProduct().present ("1.2").withCatalogVersion ("1.10"); }, button ("UPDATE", amber, true, ButtonKind::update, "Version 1.10 is out") },
    ButtonCase { "owned, older", [] { return paidProduct().ownedInShop().signedInAs (false).present ("1.0.0"); }, button ("UPDATE", amber, true, ButtonKind::update, "Version 2.0.0 is out") },
    ButtonCase { "present, version unknown", [] { return freeProduct().present (""); }, button ("UPDATE", amber, true, ButtonKind::update, "Version 2.0.0 is out") },
    ButtonCase { "under its earlier name", [] { return freeProduct().underOldName ("2.0.0"); }, button ("UPDATE", amber, true, ButtonKind::update, earlierName) },
    ButtonCase { "kept at an earlier version", [] { return freeProduct().keptAt ("1.0.0"); }, button ("UPDATE", amber, true, ButtonKind::update, "Version 2.0.0 is out: updating stops keeping 1.0.0") },
    ButtonCase { "testers-only, free, tester", [] { return freeProduct().withAccess ("testers").signedInAs (true); }, button ("INSTALL", green, true, ButtonKind::install, "") },
    ButtonCase { "testers-only, owned, not a tester", [] { return paidProduct().withAccess ("testers").ownedInShop().signedInAs (false); }, button ("INSTALL", accent, true, ButtonKind::install, "") },
    ButtonCase { "Studio: Lite is free", [] { return studioSetup(); }, button ("INSTALL", accent, true, ButtonKind::install, "") },
    ButtonCase { "developer catalog installs soon products", [] { return paidProduct().withAccess ("soon").fromDeveloperCatalog(); }, button ("INSTALL", accent, true, ButtonKind::install, "") },
    ButtonCase { "developer catalog installs unpaid products", [] { return paidProduct().fromDeveloperCatalog(); }, button ("INSTALL", accent, true, ButtonKind::install, "") },
    ButtonCase { "developer catalog installs testers' Studio", [] { return studioSetup().withAccess ("testers").fromDeveloperCatalog(); }, button ("INSTALL", accent, true, ButtonKind::install, "") }));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P (BuyAndSoon, ProductButtonRule, ::testing::Values (
    ButtonCase { "paid, real shop, guest", [] { return paidProduct(); }, button ("BUY $49", amber, true, ButtonKind::buy, buyTip) },
    ButtonCase { "storefront price", [] { return paidProduct().listedAt (39.5); }, button ("BUY $39.50", amber, true, ButtonKind::buy, buyTip) },
    ButtonCase { "owned but signed out", [] { return paidProduct().ownedInShop(); }, button ("BUY $49", amber, true, ButtonKind::buy, buyTip) },
    ButtonCase { "testers-only, paid, sellable", [] { return paidProduct().withAccess ("testers"); }, button ("BUY $49", amber, true, ButtonKind::buy, buyTip) },
    ButtonCase { "test shop, signed-in tester", [] { return paidProduct().testShop().signedInAs (true); }, button ("BUY $49", amber, true, ButtonKind::buy, buyTip) },
    ButtonCase { "test shop, guest", [] { return paidProduct().testShop(); }, button ("SOON", muted, true, ButtonKind::soon, onSaleSoonTip) },
    ButtonCase { "test shop, not a tester", [] { return paidProduct().testShop().signedInAs (false); }, button ("SOON", muted, true, ButtonKind::soon, onSaleSoonTip) },
    ButtonCase { "soon with a price, even when it can be bought", [] { return paidProduct().withAccess ("soon"); }, button ("SOON", muted, true, ButtonKind::soon, notOutTip) },
    ButtonCase { "soon and free", [] { return freeProduct().withAccess ("soon"); }, button ("SOON", muted, true, ButtonKind::soon, notOutTip) },
    ButtonCase { "testers-only, free, not a tester", [] { return freeProduct().withAccess ("testers"); }, button ("SOON", muted, true, ButtonKind::soon, inTestingTip) },
    ButtonCase { "testers-only, unpriced", [] { return unpricedProduct().withAccess ("testers").signedInAs (false); }, button ("SOON", muted, true, ButtonKind::soon, inTestingTip) },
    ButtonCase { "no price anywhere", [] { return unpricedProduct(); }, button ("SOON", muted, true, ButtonKind::soon, notOutTip) }));
// clang-format on

TEST (ProductButtonRule, StudioForTestersNamesTheStudio)
{
    // The price of 99 doesn't lead to BUY, because a product with editions has a status price of
    // 0. Nobody is signed in as a tester, so the Lite edition can't be installed either and SOON
    // remains.
    const auto setup = studioSetup().withAccess ("testers");
    EXPECT_EQ (buttonFor (setup.product, setup.installed, false, setup.status()),
               button ("SOON", muted, true, ButtonKind::soon, "Elvarin Studio is in testing: it opens to everyone at its launch"));
}

// installedLine

struct LineCase
{
    const char* description;
    // The table fills this by position. The last value, where given, is the version the product is
    // kept at, so a field added before it would shift those rows.
    InstalledProduct installed;
    const char* catalogVersion;
    const char* expected;
};

void PrintTo (const LineCase& c, std::ostream* out) { *out << c.description; }

class InstalledLineRule : public ::testing::TestWithParam<LineCase>
{};

TEST_P (InstalledLineRule, SaysWhatIsOnThisComputer)
{
    const auto& c = GetParam();
    const auto product = LocalTestProducts::plugin ("aurora", "Aurora.vst3", c.catalogVersion);
    // One expected line holds a middle dot, which is more than one byte in UTF-8, so the text has
    // to be decoded as such before comparing.
    EXPECT_EQ (installedLine (product, c.installed), juce::String::fromUTF8 (c.expected)) << c.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, InstalledLineRule, ::testing::Values (
    LineCase { "not present", { false, false, "" }, "1.0.0", "Not installed" },
    LineCase { "not present, stale version", { false, false, "1.0.0" }, "1.0.0", "Not installed" },
    LineCase { "under an old name", { true, true, "1.0.0" }, "2.0.0", "Installed under its old name" },
    LineCase { "up to date", { true, false, "1.0.0" }, "1.0.0", "Installed 1.0.0" },
    LineCase { "1.2 is 1.2.0", { true, false, "1.2" }, "1.2.0", "Installed 1.2" },
    LineCase { "older", { true, false, "1.2" }, "1.10", "Installed 1.2, 1.10 is out" },
    LineCase { "newer than the catalog", { true, false, "3.0" }, "2.0", "Installed 3.0" },
    LineCase { "version unknown, update", { true, false, "" }, "1.0.0", "Installed (version unknown), 1.0.0 is out" },
    LineCase { "version unknown, catalog 0", { true, false, "" }, "0.0.0", "Installed (version unknown)" },
    LineCase { "kept at an earlier version", { true, false, "2.0.0", InstallScope::everyone, false, "", "2.0.0" }, "2.1.0", "Kept at 2.0.0 \u00b7 2.1.0 is out" },
    LineCase { "kept, but the catalog went back too", { true, false, "2.0.0", InstallScope::everyone, false, "", "2.0.0" }, "2.0.0", "Installed 2.0.0" }));
// clang-format on

TEST (PageInstalledLine, NamesTheCopyHostsLoadAndTheOneItHides)
{
    const auto plugin = LocalTestProducts::plugin ("aurora", "Aurora.vst3", "2.0.0");
    // Two copies on one computer: 1.0.0 for this user, which hosts load, and 2.0.0 for everyone,
    // which it hides. The line then names both copies and leaves out that the catalog has a newer
    // version.
    const InstalledProduct both { true, false, "1.0.0", InstallScope::justMe, true, "2.0.0" };
    EXPECT_EQ (pageInstalledLine (plugin, both), "Hosts load 1.0.0 from ~/.vst3; 2.0.0 for everyone on this computer is hidden by it");

    // With equal versions the line is the ordinary one again. Its 2.0.0 now comes from the
    // catalog, not from the hidden copy.
    auto same = both;
    same.hiddenVersion = "1.0.0";
    EXPECT_EQ (pageInstalledLine (plugin, same), "Installed 1.0.0, 2.0.0 is out") << "the same version hides nothing worth saying";
    const InstalledProduct alone { true, false, "1.0.0", InstallScope::justMe, false, "" };
    EXPECT_EQ (pageInstalledLine (plugin, alone), "Installed 1.0.0, 2.0.0 is out");
}
// clang-format on
}  // namespace

TEST (SoonExplanation, SaysWhyAProductCantBeHadYetAndWhoMaySignIn)
{
    auto product = LocalTestProducts::plugin ("aurora", "Aurora.vst3");
    product.name = "Aurora";
    // Filled in by hand instead of by statusFor, so only the tester flag differs between the two
    // and every other field keeps its default. The last two arguments of soonExplanation tell
    // whether the shop is the test shop and whether someone is signed in.
    ProductStatus guest;
    ProductStatus tester;
    tester.tester = true;
    // Returns the text by value, so it outlives the temporary explanation it is read from.
    const auto text = [] (const SoonExplanation& explanation) { return explanation.text; };

    product.access = "soon";
    EXPECT_EQ (text (soonExplanation (product, tester, false, true)), "Aurora isn't out yet: it comes with a later update of the Hub.");
    EXPECT_FALSE (soonExplanation (product, guest, true, false).offersSignIn) << "signing in can't bring what isn't out";
    // Signed in to the test shop without being a tester: signing in is no longer the answer, so
    // the text adds who that shop is for.
    EXPECT_EQ (text (soonExplanation (product, guest, true, true)),
               "Aurora isn't out yet: it comes with a later update of the Hub. (The test shop is for test accounts only.)");

    product.access = "testers";
    EXPECT_EQ (text (soonExplanation (product, guest, false, false)), "Aurora is in testing: it opens to everyone at its launch.");
    EXPECT_EQ (text (soonExplanation (product, tester, false, true)), "Aurora goes on sale when the shop opens.") << "a tester waits for the shop";

    // Studio has a sentence of its own here, while its button's tooltip uses the general one about
    // testing.
    auto studio = LocalTestProducts::studio();
    studio.access = "testers";
    EXPECT_EQ (text (soonExplanation (studio, guest, false, false)), "Elvarin Studio opens to everyone early in 2027.");

    // A guest in the test shop may be a tester: a paid product is bought after signing in,
    // a testers-only or free one installed.
    product.access = {};
    product.free = false;
    auto explanation = soonExplanation (product, guest, true, false);
    EXPECT_EQ (explanation.text, "Aurora goes on sale when the shop opens. Testers: sign in with your test account to buy it now.");
    EXPECT_TRUE (explanation.offersSignIn);
    EXPECT_TRUE (explanation.signInToBuy);
    // An explanation that offers signing in gets 20000, one without the offer 9000, as the last
    // check shows.
    EXPECT_EQ (explanation.milliseconds, 20000);

    // Only the access differs from the case above. The product still isn't free, but the offer
    // changes from buying to installing, so signInToBuy has to follow the access as well.
    product.access = "testers";
    explanation = soonExplanation (product, guest, true, false);
    EXPECT_EQ (explanation.text, "Aurora is in testing: it opens to everyone at its launch. Testers: sign in with your test account to install it now.");
    EXPECT_FALSE (explanation.signInToBuy);

    // The same product and shop, now with a tester signed in: there is nothing left to sign in
    // for, so the offer goes and the text falls back to waiting for the shop.
    explanation = soonExplanation (product, tester, true, true);
    EXPECT_EQ (explanation.text, "Aurora goes on sale when the shop opens.") << "a signed-in tester";
    EXPECT_FALSE (explanation.offersSignIn);
    EXPECT_EQ (explanation.milliseconds, 9000);
}
