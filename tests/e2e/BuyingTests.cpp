/*
 * Drives purchases through a running Hub and the maker server's test shop, from the Buy click to
 * the installed product or the added credits. Every test starts its own HubSession, signs up an
 * account, opens a checkout and settles it as paid or cancelled, then waits for the Hub to act on
 * that with no further click. Command replies show whether a step went through; single lines of
 * the state report show what it changed. A checkout has to be waiting in the Hub before it is
 * settled, which is what startCheckout establishes.
 */
#include "e2e/HubSession.h"
#include "support/RealBrowser.h"

#include "shop/StudioToken.h"

#include <gtest/gtest.h>

namespace
{
// Compares the start alone, because a wait's reply goes on with the state report after these
// words.
bool isDone (const juce::String& reply)
{
    return reply.startsWith ("done waiting");
}

/** Clicks a button and waits until the checkout it opens is waiting in the Hub: empty then,
    else the reply that went wrong. */
juce::String startCheckout (HubSession& session, const juce::String& click)
{
    // Both early returns hand back the reply that stopped the flow, so a test that compares the
    // result with "" prints the cause when it fails.
    if (const auto reply = session.command ("click " + click); ! reply.startsWith ("clicked"))
        return reply;
    if (const auto reply = session.command ("wait status browser 20"); ! isDone (reply))
        return reply;
    // The status text alone doesn't prove that a purchase is pending, so the purchase line is
    // checked too. If it says anything else, the whole state is returned as the explanation.
    return session.stateLine ("purchase").startsWith ("waiting for ") ? juce::String() : session.state();
}

// Reads the file anew on every call, so a test sees what the Hub has written since the last look.
// A PropertiesFile can't be copied: return it directly, as here, and not through a named variable.
juce::PropertiesFile studioKeys (const HubSession& session)
{
    return juce::PropertiesFile (session.testFolder().getChildFile ("studio-keys.settings"), Shop::studioTokenFileOptions());
}
}

TEST (EndToEndBuying, ABuyWhileSignedOutCarriesOnAndThePaidPluginIsInstalledFromTheShop)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();

    ASSERT_TRUE (session.command ("click Buy $29 @ corvale-bass").startsWith ("clicked")) << session.report();
    EXPECT_EQ (session.stateLine ("view"), "the profile") << "a guest is asked to sign in first";
    // No checkout exists yet: the Hub remembers the wish to buy, but opens the purchase after the
    // sign-in.
    EXPECT_EQ (session.stateLine ("purchase"), "none");

    ASSERT_TRUE (isDone (session.signUp ("ann@example.com"))) << session.report();
    // Buy isn't clicked a second time, so reaching this status proves that the sign-in resumed the
    // purchase.
    ASSERT_TRUE (isDone (session.command ("wait status browser 20"))) << session.report();
    EXPECT_EQ (session.stateLine ("view"), "the store (every product)");
    const auto checkout = session.command ("checkout");
    EXPECT_TRUE (checkout.startsWith (session.server().baseUrl() + "/shop-sim/checkout/")) << checkout;
    EXPECT_EQ (session.stateLine ("purchase"), "waiting for Corvale Bass (checkout: " + checkout + ")");
    EXPECT_EQ (session.stateLine ("notice"),
               "Finish buying Corvale Bass in your browser. The Hub carries on by itself once it's paid (the test shop: nothing is charged)");

    ASSERT_TRUE (session.settleCheckout (true));
    EXPECT_TRUE (isDone (session.command ("wait installed corvale-bass 30"))) << session.report();
    EXPECT_EQ (session.stateLine ("purchase"), "none");
    EXPECT_TRUE (session.testFolder().getChildFile ("VST3/Corvale Bass.vst3").isDirectory());
    // The record of the pending purchase must be gone, or a later start could take up a purchase
    // that is already finished.
    EXPECT_FALSE (session.testFolder().getChildFile ("purchase.json").exists());
}

TEST (EndToEndBuying, ACancelledCheckoutBuysNothingAndAnOpenOneOutlivesARestart)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (isDone (session.signUp ("bo@example.com"))) << session.report();

    ASSERT_EQ (startCheckout (session, "Buy $49 @ corvale-poly"), "");
    ASSERT_TRUE (session.settleCheckout (false));
    EXPECT_TRUE (isDone (session.command ("wait status cancelled 20"))) << session.report();
    EXPECT_EQ (session.stateLine ("status"), "You cancelled the purchase of Corvale Poly at the checkout: nothing was bought");
    EXPECT_EQ (session.stateLine ("purchase"), "none");

    // The same button has to work again after a cancelled checkout.
    ASSERT_EQ (startCheckout (session, "Buy $49 @ corvale-poly"), "");
    // This line includes the checkout's address, so finding it unchanged after the restart proves
    // that the same checkout was resumed and no new one opened.
    const auto waiting = session.stateLine ("purchase");
    ASSERT_TRUE (session.restartHub());
    EXPECT_TRUE (isDone (session.command ("wait signed-in 30")));
    EXPECT_EQ (session.stateLine ("purchase"), waiting) << "taken up again after the restart";
    // Settled after the restart on purpose: the new Hub process has to notice the payment by
    // itself.
    ASSERT_TRUE (session.settleCheckout (true));
    EXPECT_TRUE (isDone (session.command ("wait installed corvale-poly 30"))) << session.report();
    EXPECT_EQ (session.stateLine ("installed"), "1 of 24: corvale-poly 1.0.0");
}

TEST (EndToEndBuying, TheStudioEditionCreditsAndTheStudiosSignIn)
{
    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (isDone (session.signUp ("cy@example.com"))) << session.report();
    EXPECT_TRUE (studioKeys (session).getValue ("vornToken").isNotEmpty()) << "the Studio's hand-off is written at sign-in";
    EXPECT_EQ (studioKeys (session).getValue ("vornTokenFrom"), "hub");

    ASSERT_EQ (startCheckout (session, "Buy Pro AI $249 @ studio"), "");
    ASSERT_TRUE (session.settleCheckout (true));
    EXPECT_TRUE (isDone (session.command ("wait installed studio 60"))) << session.report();
    EXPECT_EQ (session.stateLine ("studio here"), "Elvarin Pro Studio AI");
    EXPECT_EQ (session.stateLine ("credits"), "2500 (plan proai)");

    session.command ("profile");
    // The label holds a middle dot, two bytes in UTF-8, so it needs CharPointer_UTF8; a plain char
    // literal given to juce::String should be ASCII.
    ASSERT_EQ (startCheckout (session, juce::String (juce::CharPointer_UTF8 ("Buy 500 credits \xc2\xb7 $4.99 @ profile"))), "");
    ASSERT_TRUE (session.settleCheckout (true));
    EXPECT_TRUE (isDone (session.command ("wait status added 20"))) << session.report();
    EXPECT_EQ (session.stateLine ("notice"), "Thank you: 500 credits added. Wisp has 3,000 credits now");
    // 2500 from the edition plus the 500 bought. The notice writes 3,000 with a separator, the
    // state line without.
    EXPECT_EQ (session.stateLine ("credits"), "3000 (plan proai)");

    // Signing out takes back the token the Hub gave, never one the Studio got itself.
    session.command ("click Sign out @ profile");
    EXPECT_EQ (session.stateLine ("account"), "a guest");
    EXPECT_TRUE (studioKeys (session).getValue ("vornToken").isEmpty());

    {
        // The inner scope matters: the destructor of keys saves the changes, so the file is on
        // disk before the Hub signs in and looks at it.
        auto keys = studioKeys (session);
        keys.setValue ("vornToken", "the Studio's own");
        keys.setValue ("vornTokenFrom", "studio");
    }
    ASSERT_TRUE (isDone (session.signIn ("cy@example.com", HubSession::password()))) << session.report();
    session.command ("profile");
    session.command ("click Sign out @ profile");
    // One check covers two steps: neither the sign-in nor the sign-out may touch a token marked as
    // the Studio's.
    EXPECT_EQ (studioKeys (session).getValue ("vornToken"), "the Studio's own");
}

TEST (EndToEndBuying, ARealBrowserPaysTheCheckoutPage)
{
    if (! RealBrowser::isInstalled())
    {
        // The test command installs both; only a hand-made build may lack them.
        if (juce::SystemStats::getEnvironmentVariable ("CI", {}).isNotEmpty())
            FAIL() << "chromium and chromium-driver are missing";
        GTEST_SKIP() << "needs Debian's chromium and chromium-driver";
    }

    HubSession session;
    ASSERT_TRUE (session.isReady()) << session.hubLog();
    ASSERT_TRUE (isDone (session.signUp ("dee@example.com"))) << session.report();
    ASSERT_EQ (startCheckout (session, "Buy $24 @ vey-echo"), "");

    RealBrowser browser;
    ASSERT_TRUE (browser.isReady());
    ASSERT_TRUE (browser.open (session.command ("checkout")));
    EXPECT_TRUE (browser.pageText().contains ("Vey Echo")) << browser.pageText();
    // Matches the end of the form's action, so the selector works whatever the checkout's own
    // address is. The click takes the place of settleCheckout here.
    ASSERT_TRUE (browser.click ("form[action$='/pay'] button"));

    EXPECT_TRUE (isDone (session.command ("wait installed vey-echo 30"))) << session.report();
    EXPECT_EQ (session.stateLine ("purchase"), "none");
}
