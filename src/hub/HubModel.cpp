/*
 * Keeps the window's state and turns a write into compare, store, notify. Most setters go through
 * changeTo; the catalog, the installed map and the kept versions have paths of their own, because
 * other fields must be brought in line before listeners hear of them. Statuses, product facts,
 * edition details and the filtered list are not stored but worked out on each call from the
 * catalog, the installed map, the storefront and the account. A new catalog empties the installed
 * map, so setInstalled has to follow setCatalog before products show as present again.
 */
#include "hub/HubModel.h"

#include "local/Versions.h"

#include <algorithm>

namespace
{
using Listeners = juce::ListenerList<HubModel::Listener>;

/** Puts `value` in `field` and tells the listeners `change`, only when it really changes. */
template <typename Value>
bool changeTo (Listeners& listeners, Value& field, Value value, void (HubModel::Listener::*change)())
{
    // Without this test, a setter called repeatedly with the same value, as from a timer, would
    // make the listeners redo their work each time.
    if (value == field)
        return false;
    // Stored before the call, since listeners are given no value and read the model's getters,
    // which must already answer with the new state.
    field = std::move (value);
    listeners.call ([change] (HubModel::Listener& listener) { (listener.*change)(); });
    return true;
}
}

// Unlike the other setters this makes no comparison: listeners are told even when the same catalog
// is loaded again. The kept versions survive, and the next setInstalled marks the new entries from
// them.
void HubModel::setCatalog (Catalog::Contents newCatalog, juce::int64 loadedAt, const Shop::Addresses& shop)
{
    catalog = std::move (newCatalog);
    catalogLoadedAt = loadedAt;
    shopAddresses = shop;
    installed.clear();

    // Reset first, because the loop runs only while the index is negative; an old index would
    // otherwise stay. With two DAW products at 1 and 4, the result is 1.
    studioIndex = -1;
    for (int i = 0; i < getProductCount() && studioIndex < 0; ++i)
        if (catalog.products[(size_t) i].kind == Catalog::Kind::daw)
            studioIndex = i;

    listeners.call ([] (Listener& listener) { listener.catalogReplaced(); });
}

void HubModel::setInstalled (InstalledMap newInstalled)
{
    // After the swap `newInstalled` holds the previous map, so the comparison below needs no copy.
    std::swap (installed, newInstalled);
    // Marked before comparing, so that the new map is in the same finished form as the previous
    // one, which already had its marks.
    markKept();
    if (installed == newInstalled)
        return;
    listeners.call ([] (Listener& listener) { listener.productsChanged(); });
}

void HubModel::keepVersionsIn (const juce::File& dataFolder)
{
    // Only reads: the loaded map replaces the one in memory and isn't written back. Later calls to
    // keepVersion and releaseVersions save to this folder.
    keptFolder = dataFolder;
    replaceKept (KeptVersions::load (dataFolder));
}

void HubModel::keepVersion (const juce::String& productId, const juce::String& version)
{
    // Edited as a copy so that replaceKept can tell whether anything changed; keeping the same
    // version again neither notifies nor writes the file.
    auto newKept = kept;
    newKept[productId] = version;
    if (replaceKept (std::move (newKept)))
        saveKept();
}

void HubModel::releaseVersions (const juce::StringArray& productIds)
{
    // Ids that aren't kept are passed over, and the whole list leads to at most one notification
    // and one save.
    auto newKept = kept;
    for (const auto& id : productIds)
        newKept.erase (id);
    if (replaceKept (std::move (newKept)))
        saveKept();
}

bool HubModel::replaceKept (KeptVersions::Map newKept)
{
    if (newKept == kept)
        return false;
    kept = std::move (newKept);
    // The `keptAt` marks are derived from `kept`, so they must be redone before listeners read the
    // installed entries.
    markKept();
    listeners.call ([] (Listener& listener) { listener.productsChanged(); });
    return true;
}

void HubModel::saveKept() const
{
    // Without a data folder (or when it can't be written) they are kept for this run only.
    if (keptFolder != juce::File())
        (void) KeptVersions::save (keptFolder, kept);
}

void HubModel::markKept()
{
    for (auto& [id, entry] : installed)
    {
        // With 1.2.0 kept and 1.2.0 installed, `keptAt` becomes 1.2.0; with 1.3.0 installed it
        // becomes empty. The entry in `kept` stays either way, so the mark returns if a later scan
        // finds 1.2.0 again.
        const auto found = kept.find (id);
        const bool isKept = found != kept.end() && entry.present && ! entry.underOldName && entry.version == found->second;
        entry.keptAt = isKept ? found->second : juce::String();
    }
}

void HubModel::setStorefront (Shop::Storefront newStorefront)
{
    // Reported as a product change because ownership and prices are read from the storefront
    // whenever a status is asked for.
    changeTo (listeners, storefront, std::move (newStorefront), &Listener::productsChanged);
}

void HubModel::setAccount (const Account& newAccount)
{
    // Ownership on the account and the tester's rights follow who is signed in.
    if (changeTo (listeners, account, newAccount, &Listener::accountChanged))
        listeners.call ([] (Listener& listener) { listener.productsChanged(); });
}

void HubModel::setCredits (const Shop::Credits& newCredits)
{
    // Shares accountChanged but not productsChanged, as no product status is worked out from the
    // credits.
    changeTo (listeners, credits, newCredits, &Listener::accountChanged);
}

const Catalog::Product* HubModel::getProduct (int index) const noexcept
{
    // An index of -1 gives nullptr, which is how getStudioProduct answers when there is no Studio.
    // The pointer leads into the catalog's own vector, so don't hold it across setCatalog.
    return juce::isPositiveAndBelow (index, getProductCount()) ? &catalog.products[(size_t) index] : nullptr;
}

int HubModel::indexOfProduct (const juce::String& productId) const
{
    for (int i = 0; i < getProductCount(); ++i)
        if (catalog.products[(size_t) i].id == productId)
            return i;
    return -1;
}

InstalledProduct HubModel::installedOf (const Catalog::Product& product) const
{
    const auto found = installed.find (product.id);
    return found != installed.end() ? found->second : InstalledProduct();
}

ProductStatus HubModel::statusOf (const Catalog::Product& product) const
{
    return statusFor (product, catalog.developer, &storefront, account.isSignedIn(), account.tester);
}

bool HubModel::isInstallable (const Catalog::Product& product) const
{
    return ::isInstallable (product, statusOf (product));
}

std::vector<BulkSelection::ProductFacts> HubModel::getProductFacts() const
{
    // Entry i describes catalog product i. getFilteredIndices passes this list beside the
    // products, so none may be skipped or reordered.
    std::vector<BulkSelection::ProductFacts> facts;
    facts.reserve (catalog.products.size());
    for (const auto& product : catalog.products)
    {
        const auto entry = installedOf (product);
        const auto status = statusOf (product);
        BulkSelection::ProductFacts fact;
        fact.kind = product.kind;
        fact.present = entry.present;
        fact.updateAvailable = updateAvailable (product, entry);
        fact.kept = entry.keptAt.isNotEmpty();
        // The free function takes the status already at hand; the member of the same name would
        // work it out a second time.
        fact.installable = ::isInstallable (product, status);
        fact.free = product.free;
        fact.owned = status.owned;
        fact.isPlugin = ! product.isApp();
        fact.installedScope = entry.scope;
        facts.push_back (fact);
    }
    return facts;
}

juce::StringArray HubModel::getOwnedEditions() const
{
    const auto* studio = getStudioProduct();
    return studio != nullptr ? ownedStudioEditions (*studio, &storefront) : juce::StringArray();
}

EditionPrices HubModel::getEditionPrices() const
{
    const auto* studio = getStudioProduct();
    return studio != nullptr ? studioEditionPrices (*studio, &storefront) : EditionPrices();
}

juce::String HubModel::getStudioEditionLabel() const
{
    return studioEditionLabel (getOwnedEditions());
}

juce::String HubModel::getStudioEdition() const
{
    return bestStudioEdition (getOwnedEditions());
}

std::vector<EditionOffer> HubModel::offersFor (const Catalog::Product& product) const
{
    if (product.editions.empty())
        return {};
    // Ownership and prices come from the catalog's Studio product, while the status is that of
    // `product`.
    return studioEditionOffers (product, statusOf (product), getOwnedEditions(), getEditionPrices());
}

//==============================================================================
void HubModel::setJob (const Job& newJob)
{
    changeTo (listeners, job, newJob, &Listener::jobChanged);
}

double HubModel::progressOf (int productIndex) const noexcept
{
    // The index test matters because ProductProgress starts at -1: asking for -1 could otherwise
    // match an unfilled entry. A result of 0.0 means the job includes the product but has made no
    // progress on it.
    if (! job.isWorking || productIndex < 0)
        return -1.0;
    for (const auto& product : job.products)
        if (product.index == productIndex)
            return product.value;
    return -1.0;
}

void HubModel::setStudioOpening (bool isStarting)
{
    changeTo (listeners, studioOpening, isStarting, &Listener::studioOpeningChanged);
}

void HubModel::setStatus (const juce::String& text, bool isError)
{
    changeTo (listeners, statusLine, { text, isError }, &Listener::statusLineChanged);
}

void HubModel::setInstallScope (InstallScope newScope)
{
    changeTo (listeners, installScope, newScope, &Listener::installScopeChanged);
}

bool HubModel::Notice::operator== (const Notice& other) const noexcept
{
    const auto sameText = [] (const NoticeBar::Action& a, const NoticeBar::Action& b) { return a.text == b.text; };
    // Passing both ends lets lists of different lengths compare as unequal instead of reading past
    // the shorter one.
    return message == other.message && colour == other.colour && origin == other.origin
        && std::equal (actions.begin(), actions.end(), other.actions.begin(), other.actions.end(), sameText);
}

void HubModel::setNotice (Notice newNotice)
{
    // When the new notice counts as equal, the old one stays, together with its button callbacks.
    changeTo (listeners, notice, std::move (newNotice), &Listener::noticeChanged);
}

void HubModel::setPurchase (std::optional<Purchase> newPurchase)
{
    changeTo (listeners, purchase, std::move (newPurchase), &Listener::purchaseChanged);
}

void HubModel::setPurchaseStarting (const juce::String& productName)
{
    // An empty name ends the starting state. Listeners get the same call as for setPurchase, so
    // they must look at both values.
    changeTo (listeners, startingPurchaseName, productName, &Listener::purchaseChanged);
}

void HubModel::setHubUpdate (const HubUpdate& newUpdate)
{
    changeTo (listeners, hubUpdate, newUpdate, &Listener::hubUpdateChanged);
}

void HubModel::setFormMessage (const FormMessage& message)
{
    changeTo (listeners, formMessage, message, &Listener::formMessageChanged);
}

//==============================================================================
void HubModel::setTab (int tab) { navigated (navigation.setTab (tab)); }
void HubModel::setSearchText (const juce::String& text) { navigated (navigation.setSearchText (text)); }
void HubModel::openProduct (int index, int profileScrollNow)
{
    navigated (navigation.openProduct (index, getProductCount(), profileScrollNow));
}
void HubModel::closeProduct() { navigated (navigation.closeProduct()); }
void HubModel::leaveProductPage() { navigated (navigation.leaveProductPage()); }
void HubModel::openProfile() { navigated (navigation.openProfile()); }
void HubModel::closeProfile() { navigated (navigation.closeProfile()); }

void HubModel::stepProduct (int delta)
{
    const auto target = navigation.stepTarget (delta, getFilteredIndices(), getProductCount());
    // A step that leads nowhere new is dropped here. Otherwise the remembered profile scroll is
    // handed back unchanged, since a step brings no fresh reading of it.
    if (target != navigation.getOpenProduct())
        openProduct (target, navigation.getProfileScroll());
}

std::vector<int> HubModel::getFilteredIndices() const
{
    return GridRules::filteredIndices (catalog.products, getProductFacts(), navigation.getTab(), navigation.getSearchText());
}

void HubModel::navigated (bool changed)
{
    // `changed` is the navigation's own answer, given after it moved, so listeners already see the
    // new place.
    if (changed)
        listeners.call ([] (Listener& listener) { listener.navigationChanged(); });
}
