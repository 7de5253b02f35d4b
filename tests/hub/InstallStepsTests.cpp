/*
 * Checks the download step against a shop: who may have a package, which edition the Studio's
 * address leads to, and whether the bytes match what the shop says of them. The first two tests
 * use a test shop with accounts and purchases, while the last scripts its answers so that bytes
 * and digest can disagree. Signing in means saving a session file and having a ShopConnection
 * restore it. download() then gives back either an error text or the folder the package was
 * unpacked into.
 */
#include "hub/EngineWiring.h"

#include "platform/Crypto.h"
#include "platform/Folders.h"
#include "shop/RecordingShop.h"
#include "shop/SessionFile.h"
#include "support/TempFolder.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

namespace
{
/** The download step through the connection, for a catalog from the test shop's server
    (none when `shop` is null) and the owned Studio edition. */
PackageDownloadResult download (ShopConnection& connection, const TestShop* shop, const Catalog::Product& product,
                                const juce::String& edition = "studio-lite")
{
    // A package address starting with "shop:" is looked up through the connection, which is why
    // the scripted test can do without a catalog address.
    return InstallSteps::download (EngineWiring::shopLookup (connection), Folders::hubTempFolder(), shop != nullptr ? shop->server.catalogUrl() : juce::String(),
                                   edition, product, {});
}

// A plugin whose package is handed out by the shop. The id has to match the one the test buys, and
// the package carries no digest of its own. Only the Linux package is filled in.
Catalog::Product shopPlugin()
{
    Catalog::Product product;
    product.id = "corvale-bass";
    product.name = "Corvale Bass";
    product.bundle = "Corvale Bass.vst3";
    product.linuxPackage.url = "shop:/packages/corvale-bass.zip";
    return product;
}

// One product standing for every edition: `{edition}` in the address is replaced by the edition
// asked for, so "studio-pro" leads to shop:/packages/studio-pro.zip.
Catalog::Product shopStudio()
{
    Catalog::Product product;
    product.id = "studio";
    product.name = "Elvarin Studio";
    product.appFolder = "Elvarin Studio";
    product.linuxExe = "elvarin-studio";
    product.linuxPackage.url = "shop:/packages/{edition}.zip";
    return product;
}

/** A connection to the test shop signed in as `session`, the way a restart restores one. */
void signInFromDisk (ShopConnection& connection, const Shop::Session& session, const juce::File& folder, const TestShop& shop)
{
    // The folder must be the one the connection was created with, or there is no session to
    // restore. The addresses come before restore(), because restoring asks the shop to refresh the
    // session.
    ASSERT_TRUE (Shop::SessionFile::save (session, folder));
    connection.useAddresses (shop.addresses());
    ASSERT_TRUE (connection.restore().isSignedIn());
}

// True when the download reported no error and left an existing folder, so it tests the unpacked
// result and not an archive.
bool isZip (const PackageDownloadResult& result)
{
    return result.error.isEmpty() && juce::File (result.from).isDirectory();
}

/** Puts the Hub's temp folder inside a test folder for as long as it lives. */
struct TestModeFolders
{
    // Declare it after the TempFolder it points into: locals go in reverse order, so the
    // process-wide settings are put back before that folder disappears.
    explicit TestModeFolders (const juce::File& folder) { Folders::enterTestMode (folder); }
    ~TestModeFolders()
    {
        Folders::setTestFolderOverrides ({});
        Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", previousTestDir);
    }

    // Initialised before the constructor's body runs, so it holds the value from before
    // enterTestMode().
    juce::String previousTestDir = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {});
};
}

TEST (InstallSteps, AShopPackageNeedsASignInAndTheAccountThatOwnsIt)
{
    TestShop shop;
    TempFolder folder;
    const auto plugin = shopPlugin();

    // Each connection gets a folder of its own, so one account's saved session can't be picked up
    // by the next.
    ShopConnection guest (folder / "guest");
    guest.useAddresses (shop.addresses());
    auto result = download (guest, &shop, plugin);
    EXPECT_EQ (result.error, "Sign in to install Corvale Bass");

    auto owner = shop.signUp();
    ASSERT_TRUE (shop.buy (owner, "corvale-bass"));
    ShopConnection ownersHub (folder / "owner");
    signInFromDisk (ownersHub, owner, folder / "owner", shop);
    result = download (ownersHub, &shop, plugin);
    EXPECT_TRUE (isZip (result)) << result.error << " from " << result.from;

    // Signed in but without the purchase, which gives a different message from not being signed in
    // at all.
    auto someoneElse = shop.signUp ("Bo");
    ShopConnection othersHub (folder / "other");
    signInFromDisk (othersHub, someoneElse, folder / "other", shop);
    result = download (othersHub, &shop, plugin);
    EXPECT_EQ (result.error, "Sign in with the account that owns Corvale Bass to install it");
}

TEST (InstallSteps, TheStudioPackageIsTheOwnedEditions)
{
    TestShop shop;
    TempFolder folder;
    auto owner = shop.signUp();
    ASSERT_TRUE (shop.buy (owner, "studio-pro"));
    ShopConnection connection (folder.get());
    signInFromDisk (connection, owner, folder.get(), shop);

    const auto studio = shopStudio();
    auto result = download (connection, &shop, studio, "studio-pro");
    EXPECT_TRUE (isZip (result)) << result.error << " from " << result.from;

    // Owning studio-pro doesn't cover studio-pro-ai, so the request is refused although the
    // account is signed in and owns the product in another edition.
    result = download (connection, &shop, studio, "studio-pro-ai");
    EXPECT_EQ (result.error, "Sign in with the account that owns Elvarin Studio to install it")
        << "an edition above the one owned is not handed out";

    // The shop says what the edition's package is, which the catalog's shared reference can't.
    const auto access = connection.packageAccess ("shop:/packages/studio-pro.zip");
    const auto file = MakerServerProcess::demoSiteFolder().getChildFile ("shop-sim/packages/studio-pro.zip");
    // The expected digest and size are worked out from the package file itself, so replacing the
    // demo package needs no change here.
    EXPECT_EQ (access.facts.sha256, Crypto::sha256HexOfFile (file));
    EXPECT_EQ (access.facts.size, file.getSize());
}

TEST (InstallSteps, AShopPackageIsCheckedAgainstWhatTheShopSaysOfIt)
{
    // The Studio's catalog reference stands for every edition and carries no digest: only the
    // shop's word keeps another package (a swapped file, a copy tampered with on the way)
    // from reaching the administrator's step.
    TempFolder folder;
    const TestModeFolders testMode (folder / "hub");
    const auto packages = MakerServerProcess::demoSiteFolder().getChildFile ("shop-sim/packages");
    juce::MemoryBlock lite, pro;
    ASSERT_TRUE (packages.getChildFile ("studio-lite.zip").loadFileAsData (lite));
    ASSERT_TRUE (packages.getChildFile ("studio-pro.zip").loadFileAsData (pro));
    juce::MemoryBlock digest;
    // The header carries the digest's raw bytes in Base64 between colons, so the hex text has to
    // be turned back into its 32 bytes first; encoding the 64 hex characters would give a
    // different value.
    digest.loadFromHexString (Crypto::sha256Hex (lite.getData(), lite.getSize()));
    const auto liteDigest = "sha-256=:" + juce::Base64::toBase64 (digest.getData(), digest.getSize()).toStdString() + ":";
    const RecordingShop::Headers describesLite { { "Repr-Digest", liteDigest } };

    // The address and the described digest stay those of the lite package in both rounds; only the
    // bytes change. The first round matches and the second stands for a swapped file.
    for (const auto& handedOut : { lite, pro })
    {
        RecordingShop shop;
        const std::string bytes (static_cast<const char*> (handedOut.getData()), handedOut.getSize());
        for (const auto* method : { "HEAD", "GET" })
            shop.answer (method, "/packages/studio-lite.zip", 200, bytes, "application/zip", describesLite);
        // Without this answer restore() could not refresh the session, and the test would stop at
        // its sign-in check.
        shop.answer ("POST", "/api/customer/identity/refresh", 200, identityReply (tokenExpiringIn (600), "next"));

        ShopConnection connection (folder / "data");
        ASSERT_TRUE (Shop::SessionFile::save (signedInSession(), folder / "data"));
        connection.useAddresses ({ shop.base(), shop.base() + "/ai" });
        ASSERT_TRUE (connection.restore().isSignedIn());

        // The default edition, studio-lite, fills the placeholder and leads to the one package
        // path scripted above.
        const auto result = download (connection, nullptr, shopStudio());
        if (handedOut == lite)
            EXPECT_TRUE (isZip (result)) << result.error;
        else
            EXPECT_EQ (result.error, "Elvarin Studio's download didn't match the catalog. Try again");
    }
}
