/*
 * Turns a snapshot of the Hub into the text report that scripts read. Small helpers each word one
 * value, and `format` puts the key before it and fixes the order of the lines. Everything comes
 * from the arguments and nothing is kept between calls, so the same input gives the same text.
 */
#include "commandport/StateReport.h"

namespace StateReport
{
namespace
{
    juce::String viewLine (const HubState& state)
    {
        // The first test that applies wins, so a full-size picture is reported even while
        // `pageProductId` is still filled. The store is what remains when no other view is open.
        if (state.isLightboxOpen)
            return "a picture full size";
        if (state.pageProductId.isNotEmpty())
            return "the page of " + state.pageProductId;
        if (state.isProfileShown)
            return "the profile";
        return "the store (every product)";
    }

    juce::String accountLine (const HubState& state)
    {
        if (state.accountEmail.isEmpty())
            return "a guest";
        return state.accountEmail + (state.isTesterAccount ? " (a test account)" : "");
    }

    juce::String creditsLine (const HubState& state)
    {
        if (state.areCreditsKnown)
        {
            // Shown as a whole number: a balance of 12.6 reads "13", followed by the plan if there
            // is one.
            const auto balance = juce::String (juce::roundToInt (state.creditBalance));
            // Credits from packs alone come with no plan: say nothing of one then.
            return state.creditPlan.isEmpty() ? balance : balance + " (plan " + state.creditPlan + ")";
        }
        // Without a known balance the reason takes its place, so a failed request can be told from
        // one that has given no result yet.
        return state.creditsError.isNotEmpty() ? state.creditsError : juce::String ("unknown");
    }

    juce::String purchaseLine (const HubState& state)
    {
        if (! state.isPurchaseWaiting)
            return "none";
        return "waiting for " + state.purchaseProductName + " (checkout: " + state.checkoutAddress + ")";
    }

    juce::String shopLine (const HubState& state)
    {
        // A copy, so the marks appended below don't reach the caller's state.
        auto line = state.shopAddress;
        if (state.isTestShop)
            line << " (test shop)";
        if (state.shopError.isNotEmpty())
            line << " (not reached: " << state.shopError << ")";
        return line;
    }

    juce::String catalogLine (const HubState& state)
    {
        // The marks are independent and add up in this order: a signed developer's catalog that
        // also has an error shows all three after its source.
        auto line = state.catalogSource;
        if (state.isCatalogVerified)
            line << " (signed)";
        if (state.isDeveloperCatalog)
            line << " (developer's)";
        if (state.catalogError.isNotEmpty())
            line << " ERROR: " << state.catalogError;
        return line;
    }

    juce::String installedLine (const HubState& state)
    {
        // With two of five products installed the line reads "2 of 5: " and then the ids with
        // their versions; with none it is just "0 of 5", without the colon.
        juce::StringArray installed;
        for (const auto& product : state.products)
            if (product.isInstalled)
                installed.add (product.id + " " + product.installedVersion);

        auto line = juce::String (installed.size()) + " of " + juce::String ((int) state.products.size());
        if (! installed.isEmpty())
            line << ": " << installed.joinIntoString (", ");
        return line;
    }

    /** The installed products the rule picks, as "id version", or "none". */
    template <typename Rule>
    juce::String installedWhere (const HubState& state, Rule rule)
    {
        // `isInstalled` is tested before the rule, so a product that is flagged but not installed
        // is left out.
        juce::StringArray picked;
        for (const auto& product : state.products)
            if (product.isInstalled && rule (product))
                picked.add (product.id + " " + product.installedVersion);
        return picked.isEmpty() ? juce::String ("none") : picked.joinIntoString (", ");
    }
}

juce::String format (const HubState& state, const juce::StringArray& dialogTitles, int width, int height)
{
    juce::StringArray lines;
    lines.add ("view: " + viewLine (state));
    lines.add ("account: " + accountLine (state));
    lines.add ("studio here: " + state.studioEdition);
    lines.add ("credits: " + creditsLine (state));
    lines.add ("purchase: " + purchaseLine (state));
    lines.add ("working: " + juce::String (state.isJobWorking ? "installing or removing" : "no"));
    lines.add ("status: " + state.statusText + (state.isStatusError ? "  [error]" : ""));
    lines.add ("notice: " + (state.isNoticeVisible ? state.noticeText : juce::String ("none")));
    // The "(shot shows it)" part belongs to the second branch only, so "none" stands alone. Two
    // titles are parted by "; ".
    lines.add ("dialog: " + (dialogTitles.isEmpty() ? juce::String ("none") : dialogTitles.joinIntoString ("; ") + " (shot shows it)"));
    lines.add ("empty grid says: " + (state.emptyGridMessage.isNotEmpty() ? state.emptyGridMessage : juce::String ("(cards shown)")));
    lines.add ("shop: " + shopLine (state));
    lines.add ("catalog: " + catalogLine (state));
    lines.add ("installed: " + installedLine (state));
    lines.add ("window: " + juce::String (width) + " x " + juce::String (height));
    // Lines added since the first fourteen come after them, so scripts that read the
    // report by line number keep working.
    lines.add ("page says: " + (state.pageInstalledLine.isNotEmpty() ? state.pageInstalledLine : juce::String ("(no page open)")));
    lines.add ("install for: " + juce::String (state.installsJustForMe ? "just me" : "everyone on this computer")
               + " (plugins go to " + state.pluginFolder + ")");
    lines.add ("just me: " + installedWhere (state, [] (const auto& product) { return product.isJustForMe; }));
    lines.add ("kept: " + installedWhere (state, [] (const auto& product) { return product.isKept; }));
    // Joining puts a line feed between the eighteen lines and none after the last.
    return lines.joinIntoString ("\n");
}
}
