/*
 * Runs the account side of the shop and puts its answers into the HubModel. Signing in and making
 * an account share identityCall(), and a success there, like a restored sign-in or a sign-out,
 * leads to refreshShop(). Shop work goes to connection.call as two functions: the first uses the
 * client and session, the second learns whether the first ran and alone touches the model. A
 * shared result object carries data from one to the other. refreshed() publishes that data, and
 * only then does a product waiting in pendingBuy go on, judged by the new storefront.
 */
#include "hub/AccountFlow.h"

#include "local/ProductLabels.h"
#include "shop/StudioToken.h"
#include "views/look/Palette.h"

namespace
{
constexpr int noticeMs = 9000;

HubModel::Account accountOf (const Shop::Session& session)
{
    return { session.name, session.email, "email", session.tester };
}
}

/** What the network half of a refresh hands its message-thread half. */
struct AccountFlow::Refresh
{
    Shop::Storefront storefront;
    Shop::Credits credits;
    bool isSessionGone = false;
};

AccountFlow::AccountFlow (HubModel& modelToChange, ShopConnection& shopConnection, Notices& noticesToShow,
                          CatalogFlow& catalog, const juce::File& tokenFile)
    : model (modelToChange),
      connection (shopConnection),
      notices (noticesToShow),
      catalogFlow (catalog),
      studioTokenFile (tokenFile)
{
}

bool AccountFlow::restore()
{
    const auto kept = connection.restore();
    // The kept sign-in gives no tester flag, so it starts as false; refreshed() fills it in from
    // the storefront.
    if (kept.isSignedIn())
        model.setAccount ({ kept.name, kept.email, "email", false });
    // Runs for a guest too, because the storefront is shown whether or not anybody is signed in.
    refreshShop();
    return kept.isSignedIn();
}

void AccountFlow::signIn (const juce::String& email, const juce::String& password)
{
    // The empty success text makes identityCall() say "Signed in as" and the email instead.
    identityCall ("Signing in...", {}, [email, password] (Shop::Client& client, Shop::Session& session) {
        return client.signIn (email, password, session);
    });
}

void AccountFlow::signUp (const juce::String& name, const juce::String& email, const juce::String& password,
                          const juce::String& testerCode)
{
    identityCall ("Making your account...", "Welcome to VORN AUDIO: your account is made and you're signed in",
                  [name, email, password, testerCode] (Shop::Client& client, Shop::Session& session) {
                      return client.signUp (name, email, password, testerCode, session);
                  });
}

void AccountFlow::identityCall (const juce::String& busyText, const juce::String& successText,
                                std::function<juce::String (Shop::Client&, Shop::Session&)> call)
{
    model.setFormMessage ({ true, busyText, false });

    struct Result
    {
        juce::String error;
        Shop::Session session;
    };
    // Shared by both functions below, which can run after this method has returned.
    auto result = std::make_shared<Result>();

    connection.call (
        [result, call] (Shop::Client& client, Shop::Session& session) {
            // A refused sign-in leaves whoever was signed in as they were.
            result->error = call (client, result->session);
            if (result->error.isEmpty())
                session = result->session;
        },
        [this, result, successText] (bool workRan) {
            // Checked first: when the work never ran, the error is still empty and would otherwise
            // read as a success.
            if (! workRan)
                model.setFormMessage ({ false, ShopConnection::notFinishedText, true });
            else if (result->error.isNotEmpty())
                model.setFormMessage ({ false, result->error, true });
            else
                signedIn (result->session, successText.isNotEmpty() ? successText : "Signed in as " + result->session.email);
        });
}

void AccountFlow::signedIn (const Shop::Session& session, const juce::String& message)
{
    // The account must be in the model before the refresh reports back, since refreshed() sets the
    // tester flag and credits only on a signed-in account.
    model.setAccount (accountOf (session));
    model.setFormMessage ({});
    model.setStatus (message, false);
    refreshShop();
}

void AccountFlow::signOut()
{
    connection.signOut();
    Shop::writeStudioToken ({}, studioTokenFile);
    model.setCredits ({});
    // Without this, a purchase asked for earlier would start at the next sign-in, whoever that is.
    pendingBuy.clear();
    model.setAccount ({});
    refreshShop();
    model.setStatus ("You're signed out of VORN AUDIO here. What is installed stays on this computer", false);
}

void AccountFlow::refreshShop()
{
    // Taken when the refresh starts, so the interval in poll() counts from the last attempt,
    // whatever caused it and however it ended.
    lastShopRefresh = juce::Time::getMillisecondCounter();

    auto result = std::make_shared<Refresh>();
    // The network half captures the result and a copy of the file, not `this`, so it reaches no
    // member of this object.
    connection.call (
        [result, tokenFile = studioTokenFile] (Shop::Client& client, Shop::Session& session) {
            result->storefront = client.storefront (session);
            // A refresh token the shop refused during that call has emptied the session.
            result->isSessionGone = ! session.isSignedIn();
            if (result->isSessionGone || ! result->storefront.ok)
                return;

            // The Studio's token file is written only when linkAi returns no error; otherwise the
            // file stays as it was.
            juce::String token;
            if (client.linkAi (session, token, result->credits).isEmpty())
                Shop::writeStudioToken (token, tokenFile);
        },
        [this, result] (bool workRan) {
            // A refresh that never ran changes nothing: the next one brings the shop's word.
            if (workRan)
                refreshed (*result);
        });
}

void AccountFlow::refreshed (const Refresh& result)
{
    model.setStorefront (result.storefront);

    auto account = model.getAccount();
    // A guest's session counts as gone too, so only an account still shown as signed in gets the
    // message about signing in again.
    if (result.isSessionGone && account.isSignedIn())
    {
        model.setAccount ({});
        model.setStatus ("Sign in again: the Hub's sign-in had run out", false);
    }
    else if (account.isSignedIn())
    {
        account.tester = result.storefront.tester;
        model.setAccount (account);
        model.setCredits (result.credits);
    }

    catalogFlow.rescan();

    // Set after the sign-in message above, so a shop error replaces it in the status line.
    if (result.storefront.error.isNotEmpty())
        model.setStatus (result.storefront.error, true);

    continuePendingBuy();
}

void AccountFlow::continuePendingBuy()
{
    if (! model.getAccount().isSignedIn() || pendingBuy.isEmpty())
        return;

    // Emptied before anything is called, so one wait leads to one attempt. The return above leaves
    // it filled, so a refresh while signed out does not lose the purchase.
    const auto productId = std::exchange (pendingBuy, {});
    const auto& storefront = model.getStorefront();
    // A simulated shop that is not open to all lets only testers on; for them, and in a shop that
    // is not simulated, the purchase continues below.
    if (storefront.simulated && ! storefront.openToAll && ! model.getAccount().tester)
    {
        notices.flash ("You're signed in. It goes on sale when the shop opens: we'll email you", Palette::amber, {}, noticeMs);
        return;
    }

    if (const auto* listed = storefront.findProduct (productId); listed != nullptr && listed->owned)
    {
        notices.flash ("You're signed in, and it's already yours: install it from its card", Palette::green, {}, noticeMs);
        return;
    }

    model.closeProfile();
    if (onContinueBuy)
        onContinueBuy (productId);
}

void AccountFlow::poll (bool isSomethingRunning)
{
    // The unsigned subtraction stays right when the counter wraps: from 4294967000 to 500 it gives
    // 796 ms.
    if (model.getAccount().isSignedIn() && ! isSomethingRunning
        && juce::Time::getMillisecondCounter() - lastShopRefresh >= refreshIntervalMs)
        refreshShop();
}

void AccountFlow::waitForSignInToBuy (const juce::String& productId, const juce::String& prompt)
{
    pendingBuy = productId;
    model.openProfile();
    model.setFormMessage ({ false, prompt, false });
}

void AccountFlow::explainSoon (int catalogIndex)
{
    const auto* product = model.getProduct (catalogIndex);
    if (product == nullptr)
        return;

    const auto signedIn = model.getAccount().isSignedIn();
    const auto explanation = soonExplanation (*product, model.statusOf (*product), model.getStorefront().simulated, signedIn);
    if (! explanation.offersSignIn)
    {
        notices.flash (explanation.text, Palette::amber, {}, explanation.milliseconds);
        return;
    }

    // Copied because the button may be pressed after a reload has replaced the catalog that
    // `product` points into.
    const auto id = product->id;
    const auto name = product->name;
    const auto buys = explanation.signInToBuy;
    notices.flash (explanation.text, Palette::amber,
                   { { "Sign in", [this, id, name, buys] {
                          notices.clearFlash();
                          const juce::String prompt = buys ? "Sign in with your test account to buy " + name + ". The purchase carries on as soon as you're in"
                                                           : "Sign in with your test account to install " + name;
                          // Set on the press and not when the notice appears, so a notice left
                          // alone starts no purchase.
                          if (buys)
                              pendingBuy = id;
                          model.openProfile();
                          model.setFormMessage ({ false, prompt, false });
                          model.setStatus (prompt, false);
                      } } },
                   explanation.milliseconds);
}
