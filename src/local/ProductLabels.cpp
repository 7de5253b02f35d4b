/*
 * Turns a product's catalog data, its state on disk and the account's status into the words,
 * colours and button states that views show. Nothing is kept between calls; the results follow
 * from the arguments. The larger functions are ladders of early returns, so the order of the tests
 * is itself the rule, and a later test relies on the earlier ones having failed. badgeFor and
 * buttonFor both take a positive price on a product that isn't soon as being on sale, so the two
 * have to change together.
 */
#include "local/ProductLabels.h"

#include "local/StatusColours.h"
#include "local/Versions.h"

#include <cmath>

namespace
{
/** T of the button table: why installing now would change something. */
juce::String installTooltip (const Catalog::Product& product, const InstalledProduct& installed, bool hasUpdate)
{
    // The earlier name outranks a new version, so a product with both gets this text.
    if (installed.underOldName)
        return "Installed under its earlier name: updating gives it the new one";

    // Has to come before the plain update text, whose condition also holds here.
    if (hasUpdate && installed.keptAt.isNotEmpty())
        return "Version " + product.version + " is out: updating stops keeping " + installed.keptAt;

    if (hasUpdate)
        return "Version " + product.version + " is out";

    return {};
}

juce::uint32 installColour (const ProductStatus& status, bool hasUpdate)
{
    // An update is amber whether the product is free or not; only without one does the price model
    // pick the colour.
    if (hasUpdate)
        return StatusColours::amber;

    return status.free ? StatusColours::green : StatusColours::accent;
}

ButtonState soonButton (juce::String tooltip)
{
    ButtonState button;
    button.label = "SOON";
    button.tooltip = std::move (tooltip);
    button.colour = StatusColours::muted;
    // Stays clickable although the product can't be had, because the click is what raises the
    // explanation.
    button.enabled = true;
    button.kind = ButtonKind::soon;
    return button;
}
}

juce::String formatPrice (double dollars)
{
    // Prices come from JSON, so never NaN or infinite in practice; keep the cast defined anyway.
    dollars = std::isfinite (dollars) ? juce::jlimit (-1.0e15, 1.0e15, dollars) : 0.0;
    const auto whole = std::round (dollars);

    // Half a cent or less from a whole number drops the decimals: 19.996 rounds to 20, is 0.004
    // away and gives "$20" where two decimals would print "$20.00". 49.99 is 0.01 away from 50 and
    // stays "$49.99".
    if (std::abs (dollars - whole) <= 0.005)
        return "$" + juce::String ((juce::int64) whole);

    return "$" + juce::String (dollars, 2);
}

ProductBadge badgeFor (const Catalog::Product& product, const ProductStatus& status)
{
    // With editions, only ownership matters: price, free and soon are not looked at, and isSoon
    // stays false.
    if (! product.editions.empty())
    {
        if (status.owned)
            return { "OWNED", StatusColours::accent };

        return { "LITE FREE", StatusColours::green };
    }

    if (status.free)
        return { "FREE", StatusColours::green };

    if (status.owned)
        return { "OWNED", StatusColours::accent };

    // Free and owned were settled above, so an owned product that is soon still reads "OWNED".
    if (status.price > 0.0 && ! isSoon (product))
        return { formatPrice (status.price), StatusColours::amber };

    // Also reached by a product that is neither free nor owned and has no positive price, even
    // when isSoon (product) is false.
    return { "SOON", StatusColours::muted, true };
}

ButtonState buttonFor (const Catalog::Product& product,
                       const InstalledProduct& installed,
                       bool isWorking,
                       const ProductStatus& status)
{
    const bool hasUpdate = updateAvailable (product, installed);
    ButtonState button;

    // Comes first so that a running job hides every other state. The button keeps the colour and
    // tooltip of the install, but enabled stays false, so it can't be clicked again.
    if (isWorking)
    {
        button.label = "WORKING...";
        button.kind = ButtonKind::working;
        button.colour = installColour (status, hasUpdate);
        button.tooltip = installTooltip (product, installed, hasUpdate);
        return button;
    }

    // Past this point the product is either absent or has an update, which is why `present` alone
    // tells UPDATE from INSTALL below.
    if (installed.present && ! hasUpdate)
    {
        button.label = "INSTALLED";
        button.kind = ButtonKind::installed;
        button.colour = status.free ? StatusColours::green : StatusColours::accent;
        return button;
    }

    if (mayInstall (product, status))
    {
        button.kind = installed.present ? ButtonKind::update : ButtonKind::install;
        button.label = installed.present ? "UPDATE" : "INSTALL";
        button.colour = installColour (status, hasUpdate);
        button.enabled = true;
        button.tooltip = installTooltip (product, installed, hasUpdate);
        return button;
    }

    // Reached only when installing isn't allowed; that includes an installed product whose update
    // this account may not have.
    const bool isOnSale = status.price > 0.0 && ! isSoon (product);

    if (isOnSale && status.canBuy)
    {
        button.label = "BUY " + formatPrice (status.price);
        button.colour = StatusColours::amber;
        button.enabled = true;
        button.kind = ButtonKind::buy;
        button.tooltip = "Buy " + product.name + " in the VORN AUDIO shop; it installs here once it's yours";
        return button;
    }

    // Tested before isForTesters, so a priced product in testing gets the sale text.
    if (isOnSale)
        return soonButton (product.name + " goes on sale when the shop opens. Testers: sign in with your test account to buy");

    if (isForTesters (product))
        return soonButton (product.name + " is in testing: it opens to everyone at its launch");

    return soonButton (product.name + " isn't out yet");
}

bool showsKept (const Catalog::Product& product, const InstalledProduct& installed)
{
    // A kept version alone changes nothing on the lines; it shows only while an update is
    // available.
    return installed.keptAt.isNotEmpty() && updateAvailable (product, installed);
}

juce::String keptAtText (const InstalledProduct& installed)
{
    return "Kept at " + installed.keptAt;
}

juce::String installedLine (const Catalog::Product& product, const InstalledProduct& installed)
{
    if (! installed.present)
        return "Not installed";

    if (installed.underOldName)
        return "Installed under its old name";

    const auto version = installed.version.isNotEmpty() ? installed.version : juce::String ("(version unknown)");

    // showsKept implies updateAvailable, so this must stay above the next test, which would
    // otherwise take every kept product.
    if (showsKept (product, installed))
        return keptAtText (installed) + " " + juce::String::charToString ((juce::juce_wchar) 0x00B7) + " " + product.version + " is out";

    if (updateAvailable (product, installed))
        return "Installed " + version + ", " + product.version + " is out";

    return "Installed " + version;
}

juce::String pageInstalledLine (const Catalog::Product& product, const InstalledProduct& installed)
{
    // Equal versions need no explanation, and two unknown ones count as equal because both are
    // empty.
    if (! installed.present || ! installed.hidesAnother || installed.version == installed.hiddenVersion)
        return installedLine (product, installed);

    const auto shown = installed.version.isNotEmpty() ? installed.version : juce::String ("an unknown version");
    const auto hidden = installed.hiddenVersion.isNotEmpty() ? installed.hiddenVersion : juce::String ("a copy");
    const auto loaded = product.isApp() ? "Your own " + shown + " opens"
                                        : "Hosts load " + shown + " from ~/.vst3";
    return loaded + "; " + hidden + " for everyone on this computer is hidden by it";
}

SoonExplanation soonExplanation (const Catalog::Product& product, const ProductStatus& status, bool isTestShop, bool isSignedIn)
{
    SoonExplanation explanation;
    const bool soon = isSoon (product);
    // Testers and owners are past the testing stage, so for a product that is out they get the
    // sale text.
    const bool testersOnly = isForTesters (product) && ! status.tester && ! status.owned;
    if (soon)
        explanation.text = product.name + " isn't out yet: it comes with a later update of the Hub.";
    else if (testersOnly)
        explanation.text = product.kind == Catalog::Kind::daw ? product.name + " opens to everyone early in 2027."
                                                              : product.name + " is in testing: it opens to everyone at its launch.";
    else
        explanation.text = product.name + " goes on sale when the shop opens.";

    // Nothing that isn't out can be had by signing in.
    if (! soon && isTestShop && ! isSignedIn)
    {
        // Set before the text is extended, since the next line picks its ending from it: a free or
        // testers-only product says "install it now.", any other "buy it now."
        explanation.signInToBuy = ! testersOnly && ! product.free;
        explanation.text << " Testers: sign in with your test account to " << (explanation.signInToBuy ? "buy it now." : "install it now.");
        explanation.offersSignIn = true;
        explanation.milliseconds = 20000;
    }
    else if (isTestShop && isSignedIn && ! status.tester)
    {
        // Unlike the guest's hint, this is added for a product that isn't out as well.
        explanation.text << " (The test shop is for test accounts only.)";
    }
    return explanation;
}
