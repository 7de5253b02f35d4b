#include "CatalogState.h"

#include "CatalogDates.h"
#include "JsonText.h"

namespace
{
// The mode affects the signature text only; the catalog bytes served stay the same.
juce::String signatureFor (const CatalogSigner& signer, const std::string& bytes, CatalogState::SignatureMode mode)
{
    using Mode = CatalogState::SignatureMode;

    if (mode == Mode::forged)
    {
        // Signed by the right key, but over different bytes: only a real check notices.
        const auto altered = bytes + "\n";
        return signer.sign (altered.data(), altered.size());
    }

    auto signature = signer.sign (bytes.data(), bytes.size());
    // Swaps the two characters that differ in the URL alphabet and drops the padding: "a+b/c="
    // becomes "a-b_c".
    if (mode == Mode::urlSafe)
        return signature.replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
    if (mode == Mode::trailingNewline)
        return signature + "\n";
    return signature;
}

// The pointer leads into the document's own tree, so writing through it changes the document. It
// is valid only while that tree lives, and for the document member only under the lock. With
// duplicate ids the first wins.
juce::DynamicObject* findProductObject (const juce::var& document, const juce::String& productId)
{
    if (auto* products = document.getProperty ("products", {}).getArray())
        for (auto& product : *products)
            if (auto* object = product.getDynamicObject(); object != nullptr && object->getProperty ("id").toString() == productId)
                return object;
    return nullptr;
}

void setPackages (juce::DynamicObject& product, const CatalogState::PackageRecord& package)
{
    // A var shares its object instead of copying it, so what is set through packages below reaches
    // the product too.
    auto packages = product.getProperty ("packages");
    if (packages.getDynamicObject() == nullptr)
    {
        packages = juce::var (new juce::DynamicObject());
        product.setProperty ("packages", packages);
    }

    for (const auto* system : { "linux", "windows" })
    {
        // A Windows entry is rewritten only when the catalog had one: a published zip
        // serves both systems, like the demo's.
        if (juce::String (system) == "windows" && ! packages.hasProperty (system))
            continue;
        auto* record = new juce::DynamicObject();
        record->setProperty ("url", package.url);
        record->setProperty ("sha256", package.sha256);
        record->setProperty ("size", package.size);
        packages.getDynamicObject()->setProperty (system, juce::var (record));
    }
}

/** Puts the product's current version, with its notes and packages, first in its
    "earlier" list: what a Hub offers for going back once the new one is out. */
void keepAsEarlier (juce::DynamicObject& product)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("version", product.getProperty ("version"));
    entry->setProperty ("date", CatalogDates::isoText (juce::Time::getCurrentTime()).substring (0, 10));
    // The copy must be deep: setPackages() later writes into the product's packages object, and a
    // shared one would change the earlier entry as well.
    for (const auto* key : { "whatsNew", "packages" })
        if (product.hasProperty (key))
            entry->setProperty (key, juce::JSON::parse (juce::JSON::toString (product.getProperty (key))));  // a deep copy

    juce::Array<juce::var> earlier;
    earlier.add (juce::var (entry));
    if (const auto* listed = product.getProperty ("earlier").getArray())
        earlier.addArray (*listed);
    product.setProperty ("earlier", earlier);
}
}

CatalogState::CatalogState (const CatalogSigner& signerToUse)
    : signer (signerToUse)
{
}

// Refused bytes leave the state as it was. Accepted ones are kept exactly as given next to the
// parsed tree, so they are served with their own formatting until a product update or Hub release
// writes the document out again. Overrides already set stay in force.
juce::String CatalogState::load (const juce::MemoryBlock& bytes)
{
    auto parsed = juce::JSON::parse (bytes.toString());
    if (! parsed.getProperty ("products", {}).isArray())
        return "The catalog has no \"products\" list";

    const std::lock_guard<std::mutex> guard (lock);
    document = parsed;
    catalogBytes.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
    rebuildSnapshotLocked();
    return {};
}

// Null until a first snapshot has been built. A replayed one goes before the newest, and keeps
// doing so through later changes until reset().
std::shared_ptr<const CatalogState::Snapshot> CatalogState::current() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return replayed != nullptr ? replayed : snapshot;
}

// Takes effect at once, as the rebuild stamps and signs the catalog again.
void CatalogState::setDates (const Dates& newDates)
{
    const std::lock_guard<std::mutex> guard (lock);
    dates = newDates;
    rebuildSnapshotLocked();
}

juce::String CatalogState::replayEarlier (int back)
{
    const std::lock_guard<std::mutex> guard (lock);
    // The last entry is the catalog served now.
    if (back < 1 || (size_t) back >= signedBefore.size())
        return "The server hasn't signed " + juce::String (back + 1) + " catalogs yet";
    replayed = signedBefore[signedBefore.size() - 1 - (size_t) back];
    return {};
}

void CatalogState::replaceWith (const juce::MemoryBlock& bytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    replacement = std::make_unique<std::string> (static_cast<const char*> (bytes.getData()), bytes.getSize());
    rebuildSnapshotLocked();
}

void CatalogState::setSignatureMode (SignatureMode mode)
{
    const std::lock_guard<std::mutex> guard (lock);
    signatureMode = mode;
    // The same catalog, spelled differently: signed again, not dated again.
    rebuildSnapshotLocked (false);
}

// Drops the overrides but keeps published updates, the history and lastIssued, so dates taken from
// the clock go on rising.
void CatalogState::reset()
{
    const std::lock_guard<std::mutex> guard (lock);
    replacement.reset();
    signatureMode = SignatureMode::standard;
    standInPackages.clear();
    dates = {};
    replayed.reset();
    rebuildSnapshotLocked();
}

// Parsed afresh so the caller shares no objects with document, which may change once the lock is
// released. Overrides and stamped dates aren't in it.
juce::var CatalogState::copyOfDocument() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return juce::JSON::parse (catalogBytes);
}

juce::var CatalogState::findProduct (const juce::String& productId) const
{
    const std::lock_guard<std::mutex> guard (lock);
    if (const auto* products = document.getProperty ("products", {}).getArray())
        for (const auto& product : *products)
            if (product.getProperty ("id", {}).toString() == productId)
                return juce::JSON::parse (juce::JSON::toString (product));  // a deep copy
    return {};
}

juce::String CatalogState::updateProduct (const juce::String& productId, const juce::String& version,
                                          const PackageRecord& package)
{
    const std::lock_guard<std::mutex> guard (lock);
    auto* product = findProductObject (document, productId);
    if (product == nullptr)
        return "No product " + productId + " in the catalog";

    // Must come before the new version and packages are set, since it saves the current ones.
    // Publishing the same version again adds no earlier entry.
    const auto previous = product->getProperty ("version").toString();
    if (previous.isNotEmpty() && previous != version)
        keepAsEarlier (*product);
    product->setProperty ("version", version);
    setPackages (*product, package);
    // The text is written out from the changed tree, so that catalogBytes and document say the
    // same.
    catalogBytes = toJsonText (document).toStdString();
    rebuildSnapshotLocked();
    return {};
}

// Does nothing unless the document is a JSON object. Other keys of "hub" stay, but its "packages"
// is replaced whole by one with a Linux entry.
void CatalogState::releaseHub (const juce::String& version, const PackageRecord& package)
{
    const std::lock_guard<std::mutex> guard (lock);
    auto* catalog = document.getDynamicObject();
    if (catalog == nullptr)
        return;

    auto hub = catalog->getProperty ("hub");
    if (hub.getDynamicObject() == nullptr)
    {
        hub = juce::var (new juce::DynamicObject());
        catalog->setProperty ("hub", hub);
    }

    auto* linux = new juce::DynamicObject();
    linux->setProperty ("url", package.url);
    linux->setProperty ("sha256", package.sha256);
    linux->setProperty ("size", package.size);
    auto* packages = new juce::DynamicObject();
    packages->setProperty ("linux", juce::var (linux));

    hub.getDynamicObject()->setProperty ("version", version);
    hub.getDynamicObject()->setProperty ("packages", juce::var (packages));
    catalogBytes = toJsonText (document).toStdString();
    rebuildSnapshotLocked();
}

// Changes what is served, not the document: the product keeps its version and gets no earlier
// entry. A second call for the same product replaces the first.
juce::String CatalogState::standInPackage (const juce::String& productId, const PackageRecord& package)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (findProductObject (document, productId) == nullptr)
        return "No product " + productId + " in the catalog";

    standInPackages[productId] = package;
    rebuildSnapshotLocked();
    return {};
}

// Call with the lock held; std::mutex isn't recursive, so nothing in here may call a public method
// that locks.
void CatalogState::rebuildSnapshotLocked (bool contentChanged)
{
    auto next = std::make_shared<Snapshot>();
    // Reuses the bytes already stamped, so the dates stay the same and the history gains no entry.
    if (! contentChanged && snapshot != nullptr)
    {
        next->catalog = snapshot->catalog;
        next->signature = signatureFor (signer, next->catalog, signatureMode).toStdString();
        snapshot = std::move (next);
        return;
    }

    if (replacement != nullptr)
    {
        next->catalog = *replacement;
    }
    else if (! standInPackages.empty())
    {
        // Applied to a copy, so that reset() brings back the published catalog unchanged.
        auto served = juce::JSON::parse (catalogBytes);
        for (const auto& [productId, package] : standInPackages)
            if (auto* product = findProductObject (served, productId))
                setPackages (*product, package);
        next->catalog = toJsonText (served).toStdString();
    }
    else
    {
        next->catalog = catalogBytes;
    }
    // Stamped before signing, because the signature has to cover the bytes that are sent, dates
    // included.
    next->catalog = stampedLocked (next->catalog);
    next->signature = signatureFor (signer, next->catalog, signatureMode).toStdString();
    snapshot = std::move (next);
    signedBefore.push_back (snapshot);
    // Drops the oldest first, which bounds both memory and how far replayEarlier() can reach.
    while (signedBefore.size() > historyLength)
        signedBefore.pop_front();
}

std::string CatalogState::stampedLocked (const std::string& catalog)
{
    if (dates.undated)
        return catalog;

    auto issuedText = dates.issued;
    auto issued = juce::Time::fromISO8601 (issuedText);
    if (issuedText.isEmpty())
    {
        // Cut to whole seconds, as the text carries no fractions. Taking at least one second more
        // than last time keeps each issue time later than the one before: three rebuilds at
        // 14:26:41 are dated :41, :42 and :43.
        const auto now = juce::Time ((juce::Time::getCurrentTime().toMilliseconds() / 1000) * 1000);
        issued = juce::jmax (now, lastIssued + juce::RelativeTime::seconds (1));
        lastIssued = issued;
        issuedText = CatalogDates::isoText (issued);
    }
    // Without a set expiry it counts from the issue time, so a fixed issue date moves the expiry
    // with it.
    const auto expiresText = dates.expires.isNotEmpty() ? dates.expires
                                                        : CatalogDates::isoText (issued + juce::RelativeTime::days (lifetimeDays));
    return CatalogDates::stamp (catalog, issuedText, expiresText);
}
