/*
 * Turns account, shop, catalog and install facts into the texts, colours and counts that the
 * profile page shows. The functions keep no state between calls: each result is built from the
 * arguments and from shared label rules such as `badgeFor` and `offersUpdate`. Rows and tiles look
 * products up by id through the same two helpers, so a product without an install record or a
 * status is handled alike in both. The credit functions sort the shop's packs and word the
 * balance, plan and pack texts.
 */
#include "views/profile/ProfileRows.h"

#include "local/ProductLabels.h"
#include "local/Versions.h"
#include "platform/OutsideText.h"
#include "views/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
// A middle dot between single spaces; built from its code point to keep the source ASCII.
const juce::String separator = " " + juce::String::charToString ((juce::juce_wchar) 0x00B7) + " ";

juce::String dayAndMonth (juce::Time when)
{
    return juce::String (when.getDayOfMonth()) + " " + when.getMonthName (true);
}

const InstalledProduct& installedFor (const InstalledMap& installed, const juce::String& id)
{
    // Static so that a reference to it stays valid after the return. A reference to a found
    // product lives only as long as the caller's map entry.
    static const InstalledProduct absent;
    const auto found = installed.find (id);
    return found != installed.end() ? found->second : absent;
}

ProductStatus statusFor (const std::map<juce::String, ProductStatus>& statuses, const juce::String& id)
{
    const auto found = statuses.find (id);
    return found != statuses.end() ? found->second : ProductStatus {};
}
}

namespace ProfileRows
{
std::vector<InfoRow> computerRows (const ComputerFacts& facts)
{
    // "Install for" is the one row with choices instead of a value; its chosen index, 0 or 1, has
    // to follow the order of `installForChoices`.
    return { { "Computer", facts.computerName },
             { "System", facts.systemName },
             { "Install for", {}, installForChoices, facts.installsJustForMe ? 1 : 0 },
             { "Plugins go to", facts.pluginFolder },
             { "Studio goes to", facts.studioFolder },
             { "Studio here", facts.studioEdition },
             { "Catalog", catalogValue (facts.developerCatalog, facts.catalogVerified, facts.catalogSource) },
             { "Shop", shopValue (facts.shopUrl, facts.shopSimulated) },
             { "Last checked", lastCheckedValue (facts.lastChecked) },
             { "Hub version", hubVersionValue (facts.hubVersion) } };
}

juce::String catalogValue (bool developerCatalog, bool verified, const juce::String& source)
{
    // Tested first, so a developer catalog gets this text whether or not it is verified.
    if (developerCatalog)
        return "this PC (the developer's: everything installs)";

    if (! verified)
        return "unsigned";

    // A signed catalog normally comes from the maker's web server; one read from a file
    // has no host to name.
    const auto host = juce::URL::isProbablyAWebsiteURL (source) || source.contains ("://")
                        ? juce::URL (source).getDomain()
                        : juce::String();
    // The host is also empty when an address yields no domain, and such a source is then described
    // as a file as well.
    return (host.isNotEmpty() ? host : juce::String ("a file on this computer")) + ", signed";
}

juce::String shopValue (const juce::String& shopUrl, bool simulated)
{
    return shopUrl + (simulated ? " (test shop)" : "");
}

juce::String lastCheckedValue (juce::Time when)
{
    return dayAndMonth (when) + " " + juce::String (when.getYear()) + ", " + when.formatted ("%H:%M");
}

juce::String hubVersionValue (const juce::String& version)
{
    return version.isNotEmpty() ? version : juce::String ("test build");
}

juce::String statusLine (const Catalog::Product& product, const InstalledProduct& installed)
{
    // The order of the tests decides the text. A missing product has no installed version to show,
    // and one under its old name is told about the rename before any version is compared.
    if (! installed.present)
        return product.family + separator + "version " + product.version;

    if (installed.underOldName)
        return "Under its old name" + separator + "UPDATE renames it";

    // An empty version is replaced only in the text; the update tests below still get the
    // untouched `installed`.
    const auto version = installed.version.isNotEmpty() ? installed.version : juce::String ("version unknown");
    // A kept product names the newer version too, but its first part comes from `keptAtText`
    // instead of the plain version.
    if (showsKept (product, installed))
        return keptAtText (installed) + separator + product.version + " is out";
    return version + separator + (updateAvailable (product, installed) ? product.version + " is out" : juce::String ("up to date"));
}

std::vector<ProductEntry> productEntries (const std::vector<Catalog::Product>& products,
                                          const InstalledMap& installed,
                                          const std::map<juce::String, ProductStatus>& statuses)
{
    std::vector<ProductEntry> entries;
    entries.reserve (products.size());

    for (size_t i = 0; i < products.size(); ++i)
    {
        const auto& product = products[i];
        const auto& onDisk = installedFor (installed, product.id);
        const auto badge = badgeFor (product, statusFor (statuses, product.id));

        ProductEntry entry;
        // The position in `products`, which a click on the row later passes to `onOpenProduct`. It
        // is valid only for the catalog order this list was built from.
        entry.catalogIndex = (int) i;
        entry.productId = product.id;
        entry.name = product.name;
        entry.statusText = statusLine (product, onDisk);
        // The same test that `summaryTiles` counts with, so the number of amber lines equals the
        // UPDATES tile.
        entry.statusColour = offersUpdate (product, onDisk) ? Palette::amber : Palette::muted;
        entry.badgeText = badge.text;
        entry.badgeColour = juce::Colour (badge.colour);
        entry.installed = onDisk.present;
        entries.push_back (entry);
    }

    return entries;
}

std::array<Tile, 4> summaryTiles (const std::vector<Catalog::Product>& products,
                                  const InstalledMap& installed,
                                  const std::map<juce::String, ProductStatus>& statuses,
                                  bool signedIn)
{
    int present = 0, updates = 0, free = 0, owned = 0;

    // Counting goes over the catalog, so an installed product that the catalog does not list is
    // left out. It also keeps `present` from exceeding `size`: with 12 products and 5 of them
    // here, `missing` is 7 and can't fall below 0.
    for (const auto& product : products)
    {
        const auto& onDisk = installedFor (installed, product.id);
        present += onDisk.present ? 1 : 0;
        updates += offersUpdate (product, onDisk) ? 1 : 0;
        free += product.free ? 1 : 0;
        owned += statusFor (statuses, product.id).owned ? 1 : 0;
    }

    const auto size = (int) products.size();
    const auto missing = size - present;

    // Both counts are made in either case; signing in only decides which one is shown.
    const Tile fourth = signedIn
                          ? Tile { "OWNED", juce::String (owned),
                                   owned == 0 ? "nothing bought yet" : (owned == 1 ? "product bought" : "products bought"),
                                   Palette::accent }
                          : Tile { "FREE", juce::String (free), "products that need no account", Palette::green };

    return { Tile { "INSTALLED", juce::String (present), "of " + juce::String (size) + " VORN AUDIO products", Palette::ink },
             Tile { "UPDATES", juce::String (updates),
                    updates > 0 ? "UPDATE ALL installs them" : "everything is up to date",
                    updates > 0 ? Palette::amber : Palette::ink },
             Tile { "NOT INSTALLED", juce::String (missing),
                    missing > 0 ? "INSTALL ALL adds what you may have" : "everything is here", Palette::ink },
             fourth };
}

juce::String withThousands (juce::int64 number)
{
    // Grouping works on the digits alone and the sign is put back at the end, so that -150 doesn't
    // become "-,150".
    const auto digits = juce::String (std::abs (number));
    juce::String grouped;

    for (int i = 0; i < digits.length(); ++i)
    {
        // A comma goes in where the digits still to come are a multiple of three. For 2500 that is
        // at i = 1, with three left, giving "2,500". The test for i > 0 keeps 150 from starting
        // with a comma.
        if (i > 0 && (digits.length() - i) % 3 == 0)
            grouped << ",";
        grouped << juce::String::charToString (digits[i]);
    }

    return (number < 0 ? "-" : "") + grouped;
}

std::vector<CreditPack> creditPacks (const Shop::Storefront& storefront)
{
    std::vector<CreditPack> packs;
    // Other products in the storefront are skipped. The number of credits is read from the id
    // itself, so "credits-2500" becomes a pack of 2500.
    for (const auto& [id, product] : storefront.products)
        if (id.startsWith ("credits-"))
            packs.push_back ({ OutsideText::intValue (id.fromFirstOccurrenceOf ("-", false, false)), product.price });

    // Sorted by number, not by id, since as text "credits-10000" would come before "credits-2500".
    // The price settles the order of packs with equal credits.
    std::sort (packs.begin(), packs.end(), [] (const CreditPack& a, const CreditPack& b) {
        return a.credits != b.credits ? a.credits < b.credits : a.price < b.price;
    });
    return packs;
}

juce::String packLabel (int credits, double dollars)
{
    return "Buy " + withThousands (credits) + " credits" + separator + formatPrice (dollars);
}

juce::String packTooltip (int credits, bool simulatedShop)
{
    return "Buy " + juce::String (credits) + " credits for Wisp"
         + (simulatedShop ? " (a simulated purchase: nothing is charged)" : "");
}

juce::String balanceText (double balance)
{
    // Rounded to the nearest whole credit, halves away from zero: 1249.5 shows as "1,250 credits".
    return withThousands ((juce::int64) std::llround (balance)) + " credits";
}

juce::String planLine (const juce::String& plan, double balance, juce::int64 renewsSeconds)
{
    // `juce::Time` counts milliseconds, hence the factor of 1000. A renewal time of zero or less
    // means no date is known, and the addition is left out instead of showing a day in 1970.
    const auto nextTopUp = [renewsSeconds] {
        return renewsSeconds >= 1 ? " (the next on " + dayAndMonth (juce::Time (renewsSeconds * 1000)) + ")"
                                  : juce::String();
    };

    if (plan == "proai")
        return "Elvarin Pro Studio AI: 2,500 credits a month for 3 months" + nextTopUp();
    if (plan == "pro")
        return "Elvarin Pro Studio: 150 credits to try Wisp, then packs";
    if (plan == "dev")
        return "A developer's account";
    if (plan == "plan")
        return "A monthly plan: 2,500 credits a month" + nextTopUp();

    // Reached for an empty plan and for one not named above, so a new plan name needs its own
    // branch before this. Here only the balance decides, and a negative one reads like zero.
    return balance <= 0.0 ? "No credits yet: Elvarin Pro Studio AI comes with 2,500 a month, or buy a pack"
                          : "Credits from packs; Elvarin Pro Studio AI adds 2,500 a month";
}
}
