/*
 * Answers the shop's and the AI service's requests: handle matches the path, then the method, and
 * passes the request to one handler, which returns a complete Reply. Sign-in, sign-up and refresh
 * end in signedIn, which issues the access token that bearer later turns back into an account. A
 * purchase runs from createOrder, which hands out a checkout address with a secret key, through
 * checkoutPage to settleAtCheckout, where complete settles the order and grants the product.
 * Requests share the accounts, the orders and two atomic switches, and work on their own copy of
 * the catalog document.
 */
#include "ShopService.h"

#include "CheckoutPages.h"
#include "Sha256.h"
#include "ShopPackages.h"
#include "ShopSecrets.h"
#include "SiteFiles.h"

namespace
{
using Reply = ShopService::Reply;

juce::int64 nowSeconds() { return juce::Time::currentTimeMillis() / 1000; }

Reply json (int status, const juce::var& value)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "application/json";
    reply.body = juce::JSON::toString (value, true) + "\n";
    return reply;
}

/** A refusal with the reason the user should read, where the Hub looks for it. */
Reply message (int status, const juce::String& text)
{
    // The object is reference-counted and the juce::var made from it below takes it over, so it
    // needs no delete. The other JSON replies here are built the same way.
    auto* object = new juce::DynamicObject();
    object->setProperty ("message", text);
    return json (status, juce::var (object));
}

Reply unauthorised (const juce::String& text)
{
    auto reply = message (401, text);
    reply.headers.push_back ({ "WWW-Authenticate", "Bearer realm=\"VORN AUDIO shop\"" });
    return reply;
}

Reply methodNotAllowed (const juce::String& allowed)
{
    auto reply = message (405, "Use " + allowed + " here");
    reply.headers.push_back ({ "Allow", allowed });
    return reply;
}

Reply html (int status, const juce::String& page)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = page;
    // No scripts, no framing (a framed Pay button could be clicked by a trick), forms post only here.
    reply.headers.push_back ({ "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'" });
    reply.headers.push_back ({ "X-Frame-Options", "DENY" });
    // A stored copy would go on showing the order form after the order has been paid or cancelled.
    reply.headers.push_back ({ "Cache-Control", "no-store" });
    reply.headers.push_back ({ "Referrer-Policy", "no-referrer" });  // the address carries the checkout key
    return reply;
}

bool hasControlCharacters (const juce::String& text)
{
    for (auto character : text)
        if (character < 0x20 || character == 0x7f)
            return true;
    return false;
}

bool isEmailAddress (const juce::String& email)
{
    const auto local = email.upToFirstOccurrenceOf ("@", false, false);
    const auto domain = email.fromFirstOccurrenceOf ("@", false, false);
    return email.length() <= 254 && local.isNotEmpty() && domain.contains (".") && ! domain.startsWithChar ('.')
        && ! domain.endsWithChar ('.') && ! domain.containsChar ('@') && ! email.containsAnyOf (" \t")
        && ! hasControlCharacters (email);
}

/** The 36-character dashed form of a UUID, in either case. */
bool isUuid (const juce::String& text)
{
    if (text.length() != 36)
        return false;
    for (int index = 0; index < 36; ++index)
    {
        const auto isDashPlace = index == 8 || index == 13 || index == 18 || index == 23;
        // The dashes cut the text into groups of 8, 4, 4, 4 and 12 hex digits. The version and
        // variant digits aren't looked at, so any value in that shape passes.
        if (isDashPlace ? text[index] != '-' : juce::CharacterFunctions::getHexDigitValue (text[index]) < 0)
            return false;
    }
    return true;
}

/** A Host header worth building an address from: a name or address and a port, nothing more. */
bool isUsableHost (const juce::String& host)
{
    // The client chooses this header and it ends up in the checkout address, where a "/", "?" or
    // "@" would change what the address points at. Colons and brackets are let through for ports
    // and IPv6 addresses, as in "[::1]:8080".
    return host.isNotEmpty() && host.length() <= 255
        && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]");
}

// A missing parameter and an empty one both come back as an empty text, so callers need just one
// test.
juce::String parameter (const ShopService::Request& request, const char* name)
{
    const auto found = request.parameters.find (name);
    return found != request.parameters.end() ? found->second : juce::String();
}

// The "standard" variation and the USD price are the same values readOrderItem insists on: change
// them here and orders made from this storefront are refused there.
juce::var storefrontProduct (const ShopOffer& offer, bool isOwned)
{
    auto* price = new juce::DynamicObject();
    price->setProperty ("USD", offer.price);
    auto* variation = new juce::DynamicObject();
    variation->setProperty ("id", "standard");
    variation->setProperty ("price", juce::var (price));

    auto* product = new juce::DynamicObject();
    product->setProperty ("id", offer.id);
    product->setProperty ("name", offer.name);
    product->setProperty ("defaultVariation", juce::var (variation));
    product->setProperty ("owned", isOwned);
    return juce::var (product);
}

/** The parts of an order's body that say what is bought; the text the buyer reads when it is wrong. */
juce::String readOrderItem (const juce::var& body, juce::String& productId)
{
    // A body that isn't valid JSON parses to an empty var, whose properties are all empty, so it
    // is refused here with the currency text rather than by a check of its own.
    if (body.getProperty ("currency", {}).toString() != "USD")
        return "The shop takes orders in US dollars only";
    const auto* items = body.getProperty ("items", {}).getArray();
    if (items == nullptr || items->size() != 1)
        return "An order holds exactly one product";

    const auto& item = items->getReference (0);
    // The type is tested before the cast, because a var holding the text "1" would convert to a
    // number as well. 1 and 1.0 are accepted; "1", true and 2 are not.
    const auto quantity = item.getProperty ("quantity", {});
    if (item.getProperty ("type", {}).toString() != "Product" || item.getProperty ("variationId", {}).toString() != "standard"
        || ! (quantity.isInt() || quantity.isInt64() || quantity.isDouble()) || (double) quantity != 1.0)
        return "An order is for one \"Product\" in its \"standard\" variation";

    productId = item.getProperty ("productId", {}).toString();
    return {};
}
}

// The options are copied, but the catalog is kept by reference, so the CatalogState must outlive
// the service.
ShopService::ShopService (const Options& optionsToUse, const CatalogState& catalogToUse)
    : options (optionsToUse),
      catalog (catalogToUse)
{
}

ShopService::Reply ShopService::handle (const Request& request)
{
    const auto& path = request.path;
    // HEAD takes the route of GET and so gets the same status and headers; the handlers never
    // learn which of the two was asked.
    const auto method = request.method == "HEAD" ? juce::String ("GET") : request.method;
    const juce::String shop (shopBase);
    const auto identity = shop + "/api/customer/identity/";
    const auto ordersPath = shop + "/api/customer/orders/";
    const auto checkoutPath = shop + "/checkout/";

    if (path == identity + "sign-in" || path == identity + "sign-up" || path == identity + "refresh")
    {
        if (method != "POST")
            return methodNotAllowed ("POST");
        if (path.endsWith ("sign-in"))
            return signIn (request);
        return path.endsWith ("sign-up") ? signUp (request) : refresh (request);
    }

    if (path == shop + "/api/customer/storefront")
        return method == "GET" ? storefront (request) : methodNotAllowed ("GET");

    // An id with a further "/" in it doesn't match and falls through to the 404 at the end. An
    // empty id does match: createOrder then refuses it as no UUID, and orderStatus has to look it
    // up.
    if (path.startsWith (ordersPath) && ! path.substring (ordersPath.length()).containsChar ('/'))
    {
        const auto orderId = path.substring (ordersPath.length());
        if (method == "PATCH")
            return createOrder (request, orderId);
        return method == "GET" ? orderStatus (request, orderId) : methodNotAllowed ("GET, PATCH");
    }

    if (path.startsWith (checkoutPath))
    {
        // "<id>/pay" splits into the order's id and the action "pay". "<id>/" gives an empty
        // action and "<id>/pay/x" gives "pay/x"; neither is known, so both fall through to the
        // 404.
        const auto rest = path.substring (checkoutPath.length());
        const auto orderId = rest.upToFirstOccurrenceOf ("/", false, false);
        const auto action = rest.fromFirstOccurrenceOf ("/", false, false);
        if (! rest.containsChar ('/'))
            return method == "GET" ? checkoutPage (request, orderId) : methodNotAllowed ("GET");
        if (action == "pay" || action == "cancel")
            return method == "POST" ? settleAtCheckout (request, orderId, action == "pay") : methodNotAllowed ("POST");
    }

    // Only the shop's base is cut off: "/shop-sim/packages/a.zip" becomes "/packages/a.zip", the
    // form in which the catalog's references are looked up. The handler puts the base back to find
    // the file.
    if (path.startsWith (shop + "/packages/"))
        return method == "GET" ? package (request, path.substring (shop.length())) : methodNotAllowed ("GET");

    if (path == juce::String (aiBase) + "/v1/link")
        return method == "POST" ? linkAi (request) : methodNotAllowed ("POST");

    return message (404, "Nothing here");
}

ShopService::Reply ShopService::signIn (const Request& request)
{
    const auto email = parameter (request, "email").trim();
    ShopAccounts::Profile account;
    // The whole body is the password, untrimmed, while the email comes from the parameters. Every
    // failure gives the same reply, so it doesn't tell whether the email has an account.
    if (email.isEmpty() || request.body.isEmpty() || ! accounts.signIn (email, request.body, account))
        return unauthorised ("That email and password don't match an account");
    return signedIn (account, accounts.issueRefreshToken (account.id, nowSeconds()), 200);
}

ShopService::Reply ShopService::signUp (const Request& request)
{
    const auto body = juce::JSON::parse (request.body);
    if (body.getDynamicObject() == nullptr)
        return message (400, "The shop didn't understand the sign-up");

    const auto name = body.getProperty ("name", {}).toString().trim();
    const auto email = body.getProperty ("email", {}).toString().trim();
    const auto password = body.getProperty ("password", {}).toString();
    const auto testerCode = body.getProperty ("testerCode", {}).toString().trim();

    if (name.isEmpty() || name.length() > 100 || hasControlCharacters (name))
        return message (400, "Give your name (up to 100 characters)");
    if (! isEmailAddress (email))
        return message (400, "That doesn't look like an email address");
    if (password.length() < 8 || password.length() > 256)
        return message (400, "Choose a password of 8 to 256 characters");

    // A code that is wrong, or given to a shop without one, is said to be wrong rather than
    // quietly making an ordinary account the user didn't ask for.
    const auto isTester = testerCode.isNotEmpty();
    if (isTester && (options.testerCode.isEmpty() || ! ShopSecrets::areEqualInConstantTime (testerCode, options.testerCode)))
        return message (403, "That tester code isn't right");

    ShopAccounts::Profile account;
    // The checks above ran first, so accounts is asked only with a well-formed name, email and
    // password. Its error text goes to the user as it is, with status 409.
    if (auto error = accounts.signUp (name, email, password, isTester, account); error.isNotEmpty())
        return message (409, error);
    return signedIn (account, accounts.issueRefreshToken (account.id, nowSeconds()), 201);
}

ShopService::Reply ShopService::refresh (const Request& request)
{
    juce::String accountId;
    const auto token = accounts.rotateRefreshToken (parameter (request, "token"), nowSeconds(), accountId);
    // The account id is used only when a new token came back. The account is then looked up as
    // well, so a token whose account can't be found is refused like one that has run out.
    const auto account = token.isNotEmpty() ? accounts.find (accountId) : std::nullopt;
    if (! account)
        return unauthorised ("Your sign-in has run out: sign in again");
    return signedIn (*account, token, 200);
}

ShopService::Reply ShopService::signedIn (const ShopAccounts::Profile& account, const juce::String& refreshToken, int status)
{
    // An empty refresh token means none could be made. Testing it before the access token is
    // issued keeps a client from getting half a sign-in.
    if (refreshToken.isEmpty())
        return message (500, "The shop couldn't sign you in just now. Try again");

    auto* reply = new juce::DynamicObject();
    reply->setProperty ("id", account.id);
    reply->setProperty ("name", account.name);
    reply->setProperty ("email", account.email);
    reply->setProperty ("accessToken", accessTokens.issue (account.id, accessTokenLifetime, nowSeconds()));
    reply->setProperty ("refreshToken", refreshToken);
    return json (status, juce::var (reply));
}

std::optional<ShopAccounts::Profile> ShopService::bearer (const Request& request) const
{
    const auto accountId = accessTokens.verify (request.bearerToken, nowSeconds());
    // The profile is read from accounts on each request, not from the token, so a product bought
    // after sign-in counts as owned under the token the client already has.
    return accountId.isNotEmpty() ? accounts.find (accountId) : std::nullopt;
}

ShopService::Reply ShopService::storefront (const Request& request)
{
    // Without a token the reply is a guest's; a token that isn't valid is refused, never
    // quietly taken for a guest.
    const auto account = bearer (request);
    if (request.bearerToken.isNotEmpty() && ! account)
        return unauthorised ("Your sign-in has run out: sign in again");

    juce::Array<juce::var> products;
    // A guest owns nothing, because the test stops at the empty account. An offer that isn't
    // ownable is never shown as owned, which matches createOrder letting it be bought again.
    for (const auto& offer : ShopOffers::fromCatalog (catalog.copyOfDocument()))
        products.add (storefrontProduct (offer, account && offer.isOwnable && account->owned.count (offer.id) > 0));

    auto* reply = new juce::DynamicObject();
    reply->setProperty ("simulated", true);
    reply->setProperty ("openToAll", isOpenToAll.load());
    reply->setProperty ("tester", account && account->isTester);
    reply->setProperty ("products", products);
    return json (200, juce::var (reply));
}

ShopService::Reply ShopService::createOrder (const Request& request, const juce::String& orderId)
{
    const auto account = bearer (request);
    if (! account)
        return unauthorised ("Sign in to buy");
    if (! isUuid (orderId))
        return message (400, "An order's id is a UUID");

    juce::String productId;
    if (auto error = readOrderItem (juce::JSON::parse (request.body), productId); error.isNotEmpty())
        return message (400, error);

    // The offers are read from the catalog at this moment, so the name and price come from the
    // server and nothing the client sends about them is used. The pointer found below points into
    // this list, which must therefore stay alive until the order is built.
    const auto offers = ShopOffers::fromCatalog (catalog.copyOfDocument());
    const auto* offer = ShopOffers::find (offers, productId);
    if (offer == nullptr)
        return message (404, "The shop doesn't sell that product");
    if (! offer->isOutYet)
        return message (409, offer->name + " isn't out yet");
    // The switch is read anew for each order, so closing the shop stops new orders at once. Orders
    // that exist can still be paid, as the checkout doesn't look at it.
    if (! isOpenToAll && ! account->isTester)
        return message (403, "The test shop sells to test accounts only");
    if (offer->isOwnable && account->owned.count (offer->id) > 0)
        return message (409, offer->name + " is yours already");

    // The key itself leaves only in the checkout address of this reply; the order keeps its
    // fingerprint. It can't be worked out again later, so a client that loses the address has to
    // start a new order.
    const auto key = ShopSecrets::randomToken();
    if (key.isEmpty())
        return message (500, "The shop couldn't start the purchase just now. Try again");

    // isUuid accepts either case, so the id is lower-cased here and before each lookup; otherwise
    // the same UUID in capitals would name a different order. The order carries the offer with it,
    // and the checkout takes name and price from there without asking the catalog again.
    ShopOrders::Order order { orderId.toLowerCase(), account->id, *offer, ShopSecrets::fingerprint (key) };
    // The client picks the id, so a PATCH sent twice with the same id gets a 409 the second time,
    // not the first checkout address again.
    if (! orders.add (order))
        return message (409, "That order id is taken");

    auto* reply = new juce::DynamicObject();
    reply->setProperty ("id", order.id);
    reply->setProperty ("status", ShopOrders::statusText (order.status));
    reply->setProperty ("checkoutUrl", checkoutAddress (request, order.id, key));
    return json (201, juce::var (reply));
}

ShopService::Reply ShopService::orderStatus (const Request& request, const juce::String& orderId)
{
    const auto account = bearer (request);
    if (! account)
        return unauthorised ("Sign in to see your orders");

    // Another account's order answers as one that doesn't exist.
    const auto order = orders.find (orderId.toLowerCase());
    if (! order || order->accountId != account->id)
        return message (404, "No such order");

    auto* reply = new juce::DynamicObject();
    reply->setProperty ("id", order->id);
    reply->setProperty ("status", ShopOrders::statusText (order->status));
    return json (200, juce::var (reply));
}

ShopService::Reply ShopService::checkoutPage (const Request& request, const juce::String& orderId)
{
    const auto order = orders.find (orderId.toLowerCase());
    const auto key = parameter (request, "key");
    // The key stands in for a sign-in, since the browser that opens this page sends no bearer
    // token. A wrong key gets the same page as an unknown order, so the reply doesn't show which
    // ids exist.
    if (! order || key.isEmpty() || ! ShopSecrets::areEqualInConstantTime (ShopSecrets::fingerprint (key), order->checkoutKeyFingerprint))
        return html (404, CheckoutPages::resultPage ("No such checkout", "This checkout doesn't exist. Start the purchase again in the Hub."));

    if (order->status == ShopOrders::Status::completed)
        return html (200, CheckoutPages::resultPage ("Paid", order->offer.name + " is paid for already."));
    if (order->status == ShopOrders::Status::cancelled)
        return html (200, CheckoutPages::resultPage ("Cancelled", "This purchase was cancelled: nothing was bought."));

    // Only an open order gets this far; a settled one was answered above without a form. The
    // address is built from the stored id, which is in lower case whatever the request used.
    const auto actionBase = juce::String (shopBase) + "/checkout/" + order->id;
    return html (200, CheckoutPages::orderPage (actionBase, key, order->offer.name, order->offer.price));
}

ShopService::Reply ShopService::settleAtCheckout (const Request& request, const juce::String& orderId, bool shouldComplete)
{
    const auto known = orders.find (orderId.toLowerCase());
    const auto key = parameter (request, "key");
    // The form's request is checked afresh, because it can arrive without the order page ever
    // having been opened.
    if (! known || key.isEmpty() || ! ShopSecrets::areEqualInConstantTime (ShopSecrets::fingerprint (key), known->checkoutKeyFingerprint))
        return html (404, CheckoutPages::resultPage ("No such checkout", "This checkout doesn't exist. Start the purchase again in the Hub."));

    // Both ways return the order as it was before this call, and the replies below depend on that
    // earlier status. Of two clicks on Pay, the first finds the order open and thanks the buyer;
    // the second finds it completed and says it is paid for already.
    const auto before = shouldComplete ? complete (known->id) : orders.settle (known->id, ShopOrders::Status::cancelled);
    if (! before)
        return html (404, CheckoutPages::resultPage ("No such checkout", "This checkout doesn't exist. Start the purchase again in the Hub."));

    const auto& name = known->offer.name;
    switch (before->status)
    {
        case ShopOrders::Status::open:
            return shouldComplete ? html (200, CheckoutPages::resultPage ("Thank you", name + " is yours. You can close this page: the Hub carries on by itself."))
                                  : html (200, CheckoutPages::resultPage ("Cancelled", "Nothing was bought. You can close this page."));
        // Repeating the action that settled the order answers 200, as nothing is left to do;
        // asking for the opposite one answers 409.
        case ShopOrders::Status::completed:
            return shouldComplete ? html (200, CheckoutPages::resultPage ("Paid", name + " is paid for already."))
                                  : html (409, CheckoutPages::resultPage ("Paid", name + " is paid for already, so the purchase can't be cancelled."));
        case ShopOrders::Status::cancelled:
            return shouldComplete ? html (409, CheckoutPages::resultPage ("Cancelled", "This purchase was cancelled, so it can't be paid. Start again in the Hub."))
                                  : html (200, CheckoutPages::resultPage ("Cancelled", "Nothing was bought. You can close this page."));
    }
    return html (500, CheckoutPages::resultPage ("Sorry", "Something went wrong."));
}

std::optional<ShopOrders::Order> ShopService::complete (const juce::String& orderId)
{
    const auto before = orders.settle (orderId, ShopOrders::Status::completed);
    // Only the call that found the order open grants the product, so a repeated payment doesn't
    // grant it twice and a cancelled order grants nothing. The account comes from the order, not
    // from whoever sent the request.
    if (before && before->status == ShopOrders::Status::open)
        accounts.grant (before->accountId, before->offer, nowSeconds());
    return before;
}

juce::String ShopService::settleOrder (const juce::String& orderId, bool shouldComplete)
{
    // Takes the same steps as the checkout page but asks for no key. The order is settled first
    // and judged by its earlier status afterwards, so an error text means this call wasn't the one
    // that settled it.
    const auto before = shouldComplete ? complete (orderId.toLowerCase()) : orders.settle (orderId.toLowerCase(), ShopOrders::Status::cancelled);
    if (! before)
        return "No order " + orderId;
    if (before->status != ShopOrders::Status::open)
        return "The order is " + ShopOrders::statusText (before->status) + " already";
    return {};
}

void ShopService::resetSwitches()
{
    // These repeat the starting values in the header, so a new switch needs its value in both
    // places. Tester marks belong to the accounts and aren't put back.
    accessTokenLifetime = defaultAccessTokenLifetime;
    isOpenToAll = true;
}

juce::String ShopService::checkoutAddress (const Request& request, const juce::String& orderId, const juce::String& key) const
{
    // The client's own Host is preferred because that is a name it has just reached the server by.
    // The key is base64url and needs no escaping in the query.
    const auto host = isUsableHost (request.host) ? request.host : options.fallbackHost;
    return options.scheme + "://" + host + shopBase + "/checkout/" + orderId + "?key=" + key;
}

ShopService::Reply ShopService::package (const Request& request, const juce::String& path)
{
    const auto account = bearer (request);
    if (! account)
        return unauthorised ("Sign in to download this package");

    const auto document = catalog.copyOfDocument();
    // The catalog decides what counts as a package: a file that lies in the folder without a
    // reference to it is answered with 404. The same copy of the document serves both lookups, so
    // a catalog change in between can't mix two states.
    const auto found = ShopPackages::find (document, path);
    if (found.productId.isEmpty())
        return message (404, "No such package");
    if (! ShopPackages::mayDownload (document, found, *account))
        return message (403, "This account may not download this package");

    // "/packages/a.zip" becomes "/shop-sim/packages/a.zip" under the site root. A package the
    // catalog names but whose file isn't there gets the same 404 as an unknown one.
    const auto file = SiteFiles::resolve (options.siteRoot, juce::String (shopBase) + path);
    if (file == juce::File())
        return message (404, "No such package");

    Reply reply;
    reply.file = file;
    // The package's digest, which the catalog can't give for a reference shared by editions.
    if (juce::MemoryBlock bytes; file.loadFileAsData (bytes))
    {
        // The header wants the raw digest in base64, so the 64 hex digits are turned back into 32
        // bytes first, which gives 44 characters. The file is read whole for this on each request;
        // if that fails, the reply goes out without the header.
        juce::MemoryBlock digest;
        digest.loadFromHexString (sha256Hex (bytes));
        reply.headers.push_back ({ "Repr-Digest", "sha-256=:" + juce::Base64::toBase64 (digest.getData(), digest.getSize()) + ":" });
    }
    return reply;
}

ShopService::Reply ShopService::linkAi (const Request& request)
{
    const auto body = juce::JSON::parse (request.body);
    // The shop's access token comes in the JSON body here, not in the Authorization header, so
    // bearer can't be used.
    const auto accountId = accessTokens.verify (body.getProperty ("accessToken", {}).toString(), nowSeconds());
    if (accountId.isEmpty() || ! accounts.find (accountId))
        return unauthorised ("Wisp couldn't check your sign-in: sign in to the shop again");

    const auto now = nowSeconds();
    // The top-up has to come before the account is read again, because the balance and renewal
    // date in the reply are taken from that second reading.
    accounts.topUpIfDue (accountId, now);
    const auto account = accounts.find (accountId);
    const auto token = ShopSecrets::randomToken();
    if (! account || token.isEmpty())
        return message (500, "The VORN AI service couldn't link just now. Try again");

    auto* reply = new juce::DynamicObject();
    reply->setProperty ("token", "wisp_" + token);
    reply->setProperty ("balance", account->balance);
    reply->setProperty ("plan", account->plan);
    reply->setProperty ("renews", account->renews);
    return json (200, juce::var (reply));
}
