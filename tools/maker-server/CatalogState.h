#pragma once

#include "CatalogSigner.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

/** The catalog the server hands out, held in memory with its signature. The server signs
    every version itself, so catalog and signature always agree unless a test asks otherwise.
    Readers get an immutable snapshot; changes swap in a new one. Safe to use from any thread. */
class CatalogState final
{
public:
    /** How the signature file is written when it is served. */
    enum class SignatureMode
    {
        standard,        // standard Base64, one line
        forged,          // a well-formed signature of other bytes
        urlSafe,         // the URL-safe alphabet without "=" padding
        trailingNewline  // standard, followed by a line break
    };

    struct Snapshot
    {
        std::string catalog;
        std::string signature;
    };

    explicit CatalogState (const CatalogSigner& signer);

    /** Takes the catalog's bytes exactly as given (as read from disk at start) and parses them
        for later publishing. Returns an error text, empty on success. */
    [[nodiscard]] juce::String load (const juce::MemoryBlock& bytes);

    /** What to serve now: the catalog (or its stand-in) and the signature in the current mode. */
    std::shared_ptr<const Snapshot> current() const;

    /** Serves these bytes instead of the catalog, correctly signed, until reset(). */
    void replaceWith (const juce::MemoryBlock& bytes);
    void setSignatureMode (SignatureMode mode);

    /** How the next catalogs are dated. By default each is issued when it is signed (one
        second after the last at least, so no two share a time) and expires 30 days later. */
    struct Dates
    {
        bool undated = false;  // write neither key, as an older server would
        juce::String issued;   // this text instead of the signing time
        juce::String expires;  // this text instead of 30 days after issued
    };
    void setDates (const Dates& dates);

    /** Serves the catalog signed `back` versions before the current one again, bytes and
        signature exactly as they were, until reset(): an old catalog replayed by a mirror or
        an attacker. Returns an error text when the server hasn't signed that many. */
    [[nodiscard]] juce::String replayEarlier (int back);

    /** Ends a replacement, a signature mode, the dates, a replay and the stand-in packages.
        Published versions stay. */
    void reset();

    /** A copy of the whole catalog as published, without a test's stand-ins: what the shop sells from. */
    juce::var copyOfDocument() const;

    /** A copy of the product's object in the catalog, or a void var when no product has that id. */
    juce::var findProduct (const juce::String& productId) const;

    /** Sets a product's version and the package of both systems, then re-signs. The version
        it replaces goes first into the product's "earlier" list, with its package and notes. */
    struct PackageRecord
    {
        juce::String url;
        juce::String sha256;
        juce::int64 size = 0;
    };
    [[nodiscard]] juce::String updateProduct (const juce::String& productId, const juce::String& version,
                                              const PackageRecord& package);

    /** Names a Hub version and its package (for this computer only) in the catalog's "hub"
        record, then re-signs: what a running Hub offers to update itself to. */
    void releaseHub (const juce::String& version, const PackageRecord& package);

    /** Serves the catalog with this package record in the product's place (its version
        unchanged) until reset(), re-signed. Returns an error text for an unknown product. */
    [[nodiscard]] juce::String standInPackage (const juce::String& productId, const PackageRecord& package);

private:
    const CatalogSigner& signer;

    mutable std::mutex lock;
    juce::var document;                                     // the parsed catalog, edited by publishing
    std::string catalogBytes;                               // what the document is served as
    std::unique_ptr<std::string> replacement;               // a test's stand-in bytes, when set
    std::map<juce::String, PackageRecord> standInPackages;  // product id to the record served until reset
    SignatureMode signatureMode = SignatureMode::standard;
    Dates dates;
    juce::Time lastIssued;
    std::shared_ptr<const Snapshot> snapshot;
    std::deque<std::shared_ptr<const Snapshot>> signedBefore;  // the latest last, a few dozen at most
    std::shared_ptr<const Snapshot> replayed;                  // served instead while set

    static constexpr size_t historyLength = 32;
    static constexpr int lifetimeDays = 30;

    /** Makes the served snapshot again: dated anew when its content changed, else only
        signed again (a new signature mode). */
    void rebuildSnapshotLocked (bool contentChanged = true);
    std::string stampedLocked (const std::string& catalog);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatalogState)
};
