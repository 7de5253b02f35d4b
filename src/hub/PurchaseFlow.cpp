/*
 * Carries a purchase from the order through the browser's checkout to the thanks and the install.
 * buy gets an order from the shop and puts it in the model and in a file; poll then asks after it
 * until it is completed, cancelled or too old. Each shop call has two halves: the first fills a
 * shared result, the second applies it to the model. resume picks up a kept purchase after a
 * restart, and needs the account signed in by then.
 */
#include "hub/PurchaseFlow.h"

#include "local/Versions.h"
#include "platform/OutsideJson.h"
#include "platform/OutsideText.h"
#include "platform/OwnFiles.h"
#include "shop/StudioToken.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileRows.h"

#include <cmath>

namespace
{
constexpr int noticeMs = 9000;

/** Only a web page may reach the browser: the address comes from the shop's reply, and
    another kind (a file, a program's own scheme) would make the browser's helper open
    something else. */
bool isWebAddress (const juce::String& address)
{
    return address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://");
}
}

PurchaseFlow::PurchaseFlow (HubModel& modelToChange, ShopConnection& shopConnection, Notices& noticesToShow,
                            AccountFlow& account, CatalogFlow& catalog, Options optionsToUse)
    : model (modelToChange),
      connection (shopConnection),
      notices (noticesToShow),
      accountFlow (account),
      catalogFlow (catalog),
      options (std::move (optionsToUse))
{
}

void PurchaseFlow::buy (const juce::String& productId)
{
    // The model and the file each have room for one purchase, so a second would overwrite the
    // first and its order would no longer be followed.
    if (isBusy())
    {
        notices.flash ("Finish (or cancel) the purchase that's open first", Palette::amber, {}, noticeMs);
        return;
    }

    const auto* listed = model.getStorefront().findProduct (productId);
    // A product the storefront doesn't list, or lists without a name, is called by its id in the
    // messages.
    const auto name = listed != nullptr && listed->name.isNotEmpty() ? listed->name : productId;

    // Nothing is ordered yet: the account flow receives the product id, so the purchase can go on
    // after the sign-in.
    if (! model.getAccount().isSignedIn())
    {
        accountFlow.waitForSignInToBuy (productId, "Sign in, or make an account, to buy " + name + ". The purchase carries on as soon as you're in");
        return;
    }

    // Set before the shop is asked, so the notice shows during the wait. The second half clears it
    // first of all, whatever the outcome.
    model.setPurchaseStarting (name);
    model.setStatus (Notices::openingCheckoutText (name), false);

    struct Order
    {
        juce::String id, checkout, error;
    };
    // Both halves share ownership of the order, so it outlives this method: the first writes to it
    // and the second reads it.
    auto order = std::make_shared<Order>();

    connection.call (
        [order, productId] (Shop::Client& client, Shop::Session& session) {
            order->error = client.startOrder (session, productId, order->id, order->checkout);
            // An order whose checkout isn't a web address counts as failed, so it is neither kept
            // nor opened.
            if (order->error.isEmpty() && ! isWebAddress (order->checkout))
                order->error = "The shop didn't give a checkout";
        },
        [this, order, productId, name] (bool workRan) {
            model.setPurchaseStarting ({});
            if (! workRan)
                order->error = ShopConnection::notFinishedText;
            if (order->error.isNotEmpty())
            {
                model.setStatus (order->error, true);
                return;
            }

            // The model comes first because save writes what the model holds. Saving before the
            // browser opens means the order is on file by the time the user can pay.
            model.setPurchase (HubModel::Purchase { order->id, productId, name, order->checkout, options.now() });
            save();
            if (options.opensBrowser)
                openCheckout();
            model.setStatus ("Finish buying " + name + " in your browser", false);
        });
}

void PurchaseFlow::cancel()
{
    // The message is put together before drop clears the model, since purchase refers to the
    // model's own copy.
    if (const auto& purchase = model.getPurchase())
        drop ("The purchase of " + purchase->name + " was left: nothing was bought. If you pay that checkout later, it turns up here by itself");
}

void PurchaseFlow::openCheckout()
{
    if (const auto& purchase = model.getPurchase(); purchase.has_value() && options.openInBrowser)
        options.openInBrowser (purchase->checkout);
}

std::optional<HubModel::Purchase> PurchaseFlow::readKept (const juce::String& purchaseText, juce::int64 nowMs)
{
    return readKeptObject (OutsideJson::parse (purchaseText), nowMs);
}

// Missing fields read as empty text, and an empty checkout fails the address test. The age limit
// matches the one in checked: both give up once longestWaitSeconds + 1 full seconds have passed.
std::optional<HubModel::Purchase> PurchaseFlow::readKeptObject (const juce::var& kept, juce::int64 nowMs)
{
    if (! kept.isObject())
        return std::nullopt;

    HubModel::Purchase purchase { kept["order"].toString(), kept["product"].toString(), kept["name"].toString(),
                                  kept["checkout"].toString(), OutsideText::wholeNumber (kept["started"]) };

    // More than longestWaitSeconds whole seconds ago, compared so that no start, however far
    // off, can overflow.
    if (purchase.started <= nowMs - (longestWaitSeconds + 1) * 1000 || ! isWebAddress (purchase.checkout))
        return std::nullopt;
    return purchase;
}

void PurchaseFlow::resume()
{
    const auto kept = readKeptObject (OwnFiles::read (purchaseFile()).object, options.now());
    // Without a sign-in the file is left untouched, so a later call can still resume the purchase.
    if (! kept.has_value() || ! model.getAccount().isSignedIn())
        return;

    model.setPurchase (*kept);
    model.setStatus ("Still waiting for the purchase of " + kept->name + " you started before", false);
}

void PurchaseFlow::poll()
{
    // An order whose answer is still awaited isn't asked about again, but a newer order may be
    // checked while the old one's reply is due.
    const auto& purchase = model.getPurchase();
    if (purchase.has_value() && checkingOrder != purchase->order
        && juce::Time::getMillisecondCounter() - lastCheck >= pollIntervalMs)
        check();
}

void PurchaseFlow::check()
{
    // Needs an open purchase, which poll has made sure of. The interval counts from the question,
    // not from the answer.
    lastCheck = juce::Time::getMillisecondCounter();
    checkingOrder = model.getPurchase()->order;

    auto status = std::make_shared<juce::String>();
    // Each half holds its own copy of the order's id, because checkingOrder may name another order
    // by the time the reply comes.
    connection.call (
        [status, order = checkingOrder] (Shop::Client& client, Shop::Session& session) {
            *status = client.orderStatus (session, order);
        },
        [this, status, order = checkingOrder] (bool) { checked (order, *status); });
}

void PurchaseFlow::checked (const juce::String& order, const juce::String& status)
{
    // A late reply for an old order must not clear the mark of a newer check under way.
    if (checkingOrder == order)
        checkingOrder.clear();

    // The purchase was left or replaced while the shop was asked.
    const auto purchase = model.getPurchase();
    if (! purchase.has_value() || purchase->order != order)
        return;

    if (status == "Completed")
    {
        // purchase is a copy, so its name and product are still there after the model is cleared.
        // Saving with no purchase deletes the file, so a restart won't wait for a paid order.
        model.setPurchase ({});
        save();
        model.setStatus ("Thank you: " + purchase->name + " is yours. Setting it up...", false);
        purchaseDone (*purchase);
    }
    else if (status == "Cancelled")
    {
        drop ("You cancelled the purchase of " + purchase->name + " at the checkout: nothing was bought");
    }
    else if ((options.now() - purchase->started) / 1000 > longestWaitSeconds)
    {
        // Any other status lands in this last test, including the empty text that status starts
        // with, so a check that brought no answer just means waiting on until the limit.
        drop ("The purchase wasn't finished within half an hour, so the Hub stopped waiting. Nothing was bought");
    }
}

void PurchaseFlow::purchaseDone (const HubModel::Purchase& purchase)
{
    struct Result
    {
        Shop::Storefront storefront;
        Shop::Credits credits;
        bool isLinked = false;
    };
    auto result = std::make_shared<Result>();

    connection.call (
        [result, tokenFile = options.studioTokenFile] (Shop::Client& client, Shop::Session& session) {
            result->storefront = client.storefront (session);
            juce::String token;
            // linkAi returns an empty text on success, and only then is the token written to the
            // Studio's file.
            result->isLinked = client.linkAi (session, token, result->credits).isEmpty();
            if (result->isLinked)
                Shop::writeStudioToken (token, tokenFile);
        },
        [this, result, purchase] (bool) {
            // Only answers that arrived replace what the model has; if the call failed, the old
            // storefront and credits stay. thank runs last because it reads the credits set here.
            if (result->storefront.ok)
                model.setStorefront (result->storefront);
            if (result->isLinked)
                model.setCredits (result->credits);
            catalogFlow.rescan();
            thank (purchase);
        });
}

void PurchaseFlow::thank (const HubModel::Purchase& purchase)
{
    if (purchase.product.startsWith ("credits-"))
    {
        // Rounds to whole credits: a balance of 1249.6 is announced as 1,250 would be, not as
        // 1249.
        const auto balance = (juce::int64) std::llround (model.getCredits().balance);
        notices.flash ("Thank you: " + purchase.name + " added. Wisp has " + ProfileRows::withThousands (balance) + " credits now",
                       Palette::green, {}, noticeMs);
        return;
    }

    // A Studio edition is installed as the Studio itself, in the edition now owned.
    const auto index = purchase.product.startsWith ("studio-pro") ? model.getStudioIndex() : model.indexOfProduct (purchase.product);
    // A purchase that isn't in the catalog or can't be installed gets the plain thanks at the end,
    // as does one already present and up to date.
    if (const auto* product = model.getProduct (index); product != nullptr && model.isInstallable (*product))
    {
        const auto installed = model.installedOf (*product);
        if (! installed.present || updateAvailable (*product, installed))
        {
            // The thanks are flashed before the install starts, so whatever the install reports to
            // the status line comes after them.
            notices.flash ("Thank you: " + purchase.name + " is yours. Installing it now...", Palette::green, {}, noticeMs);
            if (onInstall)
                onInstall (index);
            return;
        }
    }

    notices.flash ("Thank you: " + purchase.name + " is yours", Palette::green, {}, noticeMs);
}

void PurchaseFlow::drop (const juce::String& message)
{
    // Clearing comes before save, which deletes the file only when the model holds no purchase.
    model.setPurchase ({});
    save();
    notices.flash (message, Palette::amber, {}, noticeMs);
}

void PurchaseFlow::save() const
{
    const auto file = purchaseFile();
    const auto& purchase = model.getPurchase();
    if (! purchase.has_value())
    {
        file.deleteFile();
        return;
    }

    // The var made below takes over this object by reference counting, so it needs no delete. The
    // property names must match those readKeptObject looks up, or a kept purchase can't be
    // resumed.
    auto* json = new juce::DynamicObject();
    json->setProperty ("order", purchase->order);
    json->setProperty ("product", purchase->product);
    json->setProperty ("name", purchase->name);
    json->setProperty ("checkout", purchase->checkout);
    json->setProperty ("started", purchase->started);
    // A purchase that can't be kept only can't be resumed after a restart.
    (void) OwnFiles::write (file, juce::var (json));
}
