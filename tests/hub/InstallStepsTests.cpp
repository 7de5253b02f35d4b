#include "hub/InstallSteps.h"

#include "platform/Folders.h"
#include "shop/SessionFile.h"
#include "support/TempFolder.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

namespace
{
InstallWorker::Task taskFor (const TestShop& shop, const juce::String& edition = {})
{
    InstallWorker::Task task;
    task.catalogSource = shop.server.catalogUrl();
    task.studioEdition = edition;
    return task;
}

Catalog::Product shopPlugin()
{
    Catalog::Product product;
    product.id = "corvale-bass";
    product.name = "Corvale Bass";
    product.bundle = "Corvale Bass.vst3";
    product.linuxPackage.url = "shop:/packages/corvale-bass.zip";
    return product;
}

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
    ASSERT_TRUE (Shop::SessionFile::save (session, folder));
    connection.useAddresses (shop.addresses());
    ASSERT_TRUE (connection.restore().isSignedIn());
}

bool isZip (const PackageDownloadResult& result)
{
    return result.error.isEmpty() && juce::File (result.from).isDirectory();
}
}

TEST (InstallSteps, AShopPackageNeedsASignInAndTheAccountThatOwnsIt)
{
    TestShop shop;
    TempFolder folder;
    const auto plugin = shopPlugin();

    ShopConnection guest (folder / "guest");
    guest.useAddresses (shop.addresses());
    auto result = InstallSteps::download (guest, taskFor (shop), plugin, {});
    EXPECT_EQ (result.error, "Sign in to install Corvale Bass");

    auto owner = shop.signUp();
    ASSERT_TRUE (shop.buy (owner, "corvale-bass"));
    ShopConnection ownersHub (folder / "owner");
    signInFromDisk (ownersHub, owner, folder / "owner", shop);
    result = InstallSteps::download (ownersHub, taskFor (shop), plugin, {});
    EXPECT_TRUE (isZip (result)) << result.error << " from " << result.from;

    auto someoneElse = shop.signUp ("Bo");
    ShopConnection othersHub (folder / "other");
    signInFromDisk (othersHub, someoneElse, folder / "other", shop);
    result = InstallSteps::download (othersHub, taskFor (shop), plugin, {});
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
    auto result = InstallSteps::download (connection, taskFor (shop, "Elvarin Pro Studio"), studio, {});
    EXPECT_TRUE (isZip (result)) << result.error << " from " << result.from;

    result = InstallSteps::download (connection, taskFor (shop, "Elvarin Pro Studio AI"), studio, {});
    EXPECT_EQ (result.error, "Sign in with the account that owns Elvarin Studio to install it")
        << "an edition above the one owned is not handed out";
}
