/*
 * Takes sign-up, sign-in, refresh, sign-out and a purchase begun as a guest through the account
 * flow against a test shop, and checks what the model then shows. A sign-in returns before the
 * shop has answered, so the tests pump the message loop until the model shows the outcome and read
 * the texts after that. Two files outlast the flow objects: the kept session in the data folder
 * and the Studio's token file, and the tests look at both to see what a sign-in leaves behind and
 * a sign-out removes.
 */
#include "hub/ShopFlowFixture.h"

#include "shop/SessionFile.h"

#include <gtest/gtest.h>

TEST (AccountFlow, ATestAccountIsMadeSignedInLinkedAndKeptForTheNextStart)
{
    ShopFlowFixture hub;
    ASSERT_FALSE (hub.accountFlow.restore()) << "nothing kept yet";
    ASSERT_TRUE (hub.pumpUntil ([&] { return hub.model.getStorefront().ok; }));
    EXPECT_TRUE (hub.model.getStorefront().simulated);

    const auto email = TestShop::uniqueEmail();
    ASSERT_TRUE (hub.signUp (true, email));
    EXPECT_EQ (hub.model.getAccount().email, email);
    EXPECT_TRUE (hub.model.getAccount().tester) << "the storefront says it is a test account";
    EXPECT_EQ (hub.model.getStatusLine().text, "Welcome to VORN AUDIO: your account is made and you're signed in");
    EXPECT_EQ (hub.model.getCredits().balance, 0.0);
    EXPECT_TRUE (hub.studioToken().isNotEmpty()) << "the Studio gets its hand-off";
    EXPECT_TRUE (hub.settings.dataFolder.getChildFile (Shop::SessionFile::fileName).existsAsFile());

    // The next start shows the same person from session.bin alone.
    HubModel nextModel;
    // Nothing passes in memory from the first hub to these objects; they share its settings, and
    // so the files in its data folder.
    Notices nextNotices { nextModel };
    CatalogFlow nextCatalog { nextModel, hub.settings };
    ShopConnection nextConnection { hub.settings.dataFolder };
    AccountFlow nextAccount { nextModel, nextConnection, nextNotices, nextCatalog, hub.settings.studioTokenFile };
    nextCatalog.load();
    // The addresses are read from nextModel, which the load has just filled, so the load has to
    // come first.
    nextConnection.useAddresses (nextModel.getShopAddresses());
    EXPECT_TRUE (nextAccount.restore());
    // Read before the loop is pumped again, so the email comes from the kept file and not from an
    // answer of the shop.
    EXPECT_EQ (nextModel.getAccount().email, email);
    EXPECT_TRUE (hub.pumpUntil ([&] { return nextModel.getCredits().known; })) << "the kept refresh token still works";
    EXPECT_TRUE (nextModel.getAccount().isSignedIn());
    // nextAccount is declared after the connection and is destroyed before it, so the connection's
    // work is ended here while the flow still exists.
    nextConnection.stop (30000);
}

TEST (AccountFlow, ARefusedSignInSaysWhyOnTheFormAndKeepsWhoeverWasSignedIn)
{
    ShopFlowFixture hub;
    const auto email = TestShop::uniqueEmail();
    ASSERT_TRUE (hub.signUp (false, email));

    hub.accountFlow.signIn (email, "not the password");
    // The form is busy as soon as signIn returns; otherwise the wait below could end before the
    // shop had answered.
    EXPECT_TRUE (hub.model.getFormMessage().isBusy);
    ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.model.getFormMessage().isBusy; }));
    EXPECT_EQ (hub.model.getFormMessage().text, "That email and password don't match an account") << "the shop's own words";
    EXPECT_TRUE (hub.model.getFormMessage().isError);
    EXPECT_EQ (hub.model.getAccount().email, email);

    // A shop that cannot be reached at all.
    hub.connection.useAddresses ({ "http://127.0.0.1:9/shop-sim", "http://127.0.0.1:9/ai" });
    // The password is right this time, so the message can only come from the failed connection.
    hub.accountFlow.signIn (email, TestShop::password());
    ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.model.getFormMessage().isBusy; }));
    EXPECT_EQ (hub.model.getFormMessage().text, "Couldn't reach the VORN AUDIO shop. Check the internet connection");
}

TEST (AccountFlow, ARefreshTheShopRefusesSignsOutOnceWithItsOwnWords)
{
    ShopFlowFixture hub;
    const auto email = TestShop::uniqueEmail();
    // Tokens inside their last minute are renewed before every call.
    ASSERT_TRUE (hub.shop.server.control ("token-lifetime", juce::JSON::parse (R"({"seconds": 30})")));
    // The lifetime is set before the sign-up so that it applies to this token: 30 seconds is less
    // than the last minute, so the token is due for renewal from the start.
    ASSERT_TRUE (hub.signUp (false, email));
    ASSERT_TRUE (hub.shop.server.control ("revoke", juce::JSON::parse ("{\"email\": \"" + email + "\"}")));

    hub.accountFlow.refreshShop();
    ASSERT_TRUE (hub.pumpUntil ([&] { return ! hub.model.getAccount().isSignedIn(); }));
    EXPECT_EQ (hub.model.getStatusLine().text, "Sign in again: the Hub's sign-in had run out");
    // A sign-in that ran out is told as plain news, not as an error.
    EXPECT_FALSE (hub.model.getStatusLine().isError);
    EXPECT_TRUE (hub.model.getStorefront().ok) << "the shop is still listed, as for a guest";
}

TEST (AccountFlow, SignOutTakesBackOnlyTheStudioTokenTheHubGave)
{
    ShopFlowFixture hub;
    ASSERT_TRUE (hub.signUp());
    hub.accountFlow.signOut();
    EXPECT_FALSE (hub.model.getAccount().isSignedIn());
    EXPECT_FALSE (hub.model.getCredits().known);
    EXPECT_TRUE (hub.studioToken().isEmpty());
    EXPECT_FALSE (hub.settings.dataFolder.getChildFile (Shop::SessionFile::fileName).exists());
    EXPECT_EQ (hub.model.getStatusLine().text, "You're signed out of VORN AUDIO here. What is installed stays on this computer");

    // A token the Studio got for itself stays.
    {
        // The block ends the object's life before the next sign-up, because a PropertiesFile saves
        // its changes when it is destroyed.
        juce::PropertiesFile file (hub.settings.studioTokenFile, Shop::studioTokenFileOptions());
        file.setValue ("vornToken", "the studio's own");
        file.setValue ("vornTokenFrom", "studio");
    }
    ASSERT_TRUE (hub.signUp());
    // The sign-in leaves a token marked as coming from the studio alone, and so does the sign-out
    // after it.
    EXPECT_EQ (hub.studioToken(), "the studio's own");
    hub.accountFlow.signOut();
    EXPECT_EQ (hub.studioToken(), "the studio's own");
}

TEST (AccountFlow, ABuyWhileSignedOutCarriesOnAfterTheSignIn)
{
    ShopFlowFixture hub;
    hub.accountFlow.restore();
    ASSERT_TRUE (hub.pumpUntil ([&] { return hub.model.getStorefront().ok; }));

    hub.purchaseFlow.buy ("corvale-bass");
    EXPECT_EQ (hub.model.getNavigation().getPage(), Navigation::Page::profile);
    EXPECT_EQ (hub.model.getFormMessage().text,
               "Sign in, or make an account, to buy Corvale Bass. The purchase carries on as soon as you're in");
    EXPECT_TRUE (hub.openedCheckouts.isEmpty());

    ASSERT_TRUE (hub.signUp());
    // No second buy is called: the purchase asked for above starts by itself once the account is
    // there.
    ASSERT_TRUE (hub.pumpUntil ([&] { return hub.model.getPurchase().has_value(); }));
    EXPECT_EQ (hub.model.getPurchase()->product, "corvale-bass");
    // Comparing the whole list also shows that the checkout was opened once.
    EXPECT_EQ (hub.openedCheckouts, juce::StringArray { hub.model.getPurchase()->checkout });
    EXPECT_NE (hub.model.getNavigation().getPage(), Navigation::Page::profile) << "back to the store for the checkout";
}
