/*
 * Turns catalog, installation and status data into the wording, button states and pills that the
 * product page shows. Shared rules come from helpers such as mayInstall, buttonFor and badgeFor,
 * and the code here adds what is particular to the page: reinstalling an earlier version, opening
 * an application, and prices by edition. Nothing is remembered between calls, so a changed status
 * or installation shows up only when the caller asks again.
 */
#include "views/page/PageText.h"

#include "local/StatusColours.h"
#include "local/Versions.h"
#include "views/look/Palette.h"

namespace PageText
{
EarlierButton earlierButtonFor (const Catalog::Product& product, const Catalog::EarlierVersion& earlier,
                                const InstalledProduct& installed, bool busy, const ProductStatus& status)
{
    EarlierButton button;
    button.visible = mayInstall (product, status) && earlier.localPackage().url.isNotEmpty();
    // An installation under the old name, or one whose version is unknown, does not count as this
    // version, so its button still offers to install. Equality is left to compareVersions rather
    // than to a comparison of the two texts.
    const bool isInstalled = installed.present && ! installed.underOldName && installed.version.isNotEmpty()
                          && compareVersions (installed.version, earlier.version) == 0;
    button.label = isInstalled ? juce::String ("Installed") : "Install " + earlier.version;
    // A hidden button is also disabled, and the tooltip is filled in only for an enabled one. With
    // 2.4.0 installed, the button for 2.0.0 says "Replace 2.4.0 with 2.0.0 and keep it there".
    button.enabled = button.visible && ! busy && ! isInstalled;
    if (button.enabled)
        button.tooltip = installed.present ? "Replace " + installed.version + " with " + earlier.version + " and keep it there"
                                           : "Install " + earlier.version + " and keep it there";
    return button;
}

juce::String earlierTitle (const Catalog::EarlierVersion& earlier)
{
    static const char* const months[] { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const auto& date = earlier.date;
    auto shown = date.trim();
    // The test reads the untrimmed date, so one with spaces around it is not reformatted and
    // appears as written, without the spaces.
    const bool isDay = date.length() == 10 && date[4] == '-' && date[7] == '-'
                    && date.removeCharacters ("-").containsOnly ("0123456789");
    if (isDay)
    {
        // "2025-03-09" gives month 3 and day 9, so months[2] makes it "9 Mar 2025". The range
        // check keeps the index inside the table; the day is not compared with the length of its
        // month.
        const auto month = date.substring (5, 7).getIntValue();
        const auto day = date.substring (8).getIntValue();
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
            shown = juce::String (day) + " " + months[month - 1] + " " + date.substring (0, 4);
    }
    return shown.isEmpty() ? earlier.version : earlier.version + juce::String::fromUTF8 (" \xc2\xb7 ") + shown;
}

juce::String priceFact (const ProductStatus& status, const ProductBadge& badge)
{
    // The order matters: a free product reads "Free" even when it is also owned, and the badge
    // counts only when neither applies.
    if (status.free)
        return "Free";

    if (status.owned)
        return "Yours, on this account";

    return badge.isSoon ? juce::String ("Not on sale yet") : badge.text;
}

std::vector<Fact> factsFor (const Catalog::Product& product, const ProductStatus& status)
{
    // The product's own facts are copied first, so they stay above the derived rows.
    std::vector<Fact> facts (product.facts.begin(), product.facts.end());

    facts.emplace_back ("Type", Catalog::kindName (product.kind) + juce::String::fromUTF8 (" \xc2\xb7 ")
                                    + (product.isApp() ? "Linux app" : "VST3"));
    facts.emplace_back ("Version", product.version);

    if (product.editions.empty())
    {
        facts.emplace_back ("Price", priceFact (status, badgeFor (product, status)));
    }
    else
    {
        for (const auto& edition : product.editions)
        {
            // A price of zero or below reads "Free". A launch text follows the price in brackets,
            // whichever form the price took.
            auto price = edition.price <= 0.0 ? juce::String ("Free") : formatPrice (edition.price);

            if (edition.launch.isNotEmpty())
                price << " (" << edition.launch << ")";

            facts.emplace_back (edition.name, price);
        }
    }

    // A size below 1 adds no row, so the page never states an empty download.
    if (const auto size = product.localPackage().size; size >= 1)
        facts.emplace_back ("Download", juce::File::descriptionOfSizeInBytes (size));

    return facts;
}

ActionButton actionButtonFor (const Catalog::Product& product, const InstalledProduct& installed,
                              bool busy, const ProductStatus& status)
{
    ActionButton button;
    // An available update or a running job rules out opening, and the button then follows the
    // shared rules of buttonFor.
    button.canOpen = product.isApp() && installed.present && ! updateAvailable (product, installed) && ! busy;

    if (! button.canOpen)
    {
        button.state = buttonFor (product, installed, busy, status);
        return button;
    }

    button.state.kind = ButtonKind::open;
    button.state.label = "Open " + product.name;
    button.state.tooltip = "Start " + product.name;
    button.state.colour = StatusColours::accent;
    button.state.enabled = true;
    return button;
}

std::vector<ProductBadge> statusPills (const Catalog::Product& product, const ProductStatus& status)
{
    std::vector<ProductBadge> pills;

    // This choice adds exactly one pill, so the list is never empty. A product with editions
    // bypasses badgeFor, and its pill depends on ownership alone.
    if (product.editions.empty())
        pills.push_back (badgeFor (product, status));
    else if (status.owned)
        pills.push_back ({ "OWNED", StatusColours::accent });
    else
        pills.push_back ({ "LITE IS FREE", StatusColours::green });

    if (product.isNew)
        pills.push_back ({ "NEW", Palette::hot.getARGB() });

    return pills;
}

juce::String missingPictureText (bool productHasPictures, bool loadFailed)
{
    // Checked first, so a product without pictures never appears to be loading or to have failed.
    if (! productHasPictures)
        return "NO PICTURES YET";

    return loadFailed ? "PICTURE UNAVAILABLE" : "LOADING...";
}

juce::String picturePosition (int index, int count)
{
    return juce::String (index + 1) + " / " + juce::String (count);
}

juce::String aboutHeading (const Catalog::Product& product)
{
    return "ABOUT " + product.name.toUpperCase();
}
}
