#include "hub/InstallSteps.h"

#include "platform/Folders.h"
#include "support/TempFolder.h"
#include "support/ZipFixtures.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** A shop on a free loopback port that hands out one package, only with the right token,
    and remembers what was asked of it. */
class PackageShop
{
public:
    PackageShop()
    {
        server.Get (R"(/shop/packages/(.+))", [this] (const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard<std::mutex> guard (mutex);
            requests.push_back (request.path + " " + request.get_header_value ("Authorization"));
            if (request.get_header_value ("Authorization") != "Bearer good-token")
            {
                response.status = 401;
                return;
            }
            const auto zip = ZipFixtures::withTextEntries ({ "Aurora.vst3/Contents/Resources/moduleinfo.json" });
            response.set_content (std::string (static_cast<const char*> (zip.getData()), zip.getSize()), "application/zip");
        });
        server.set_keep_alive_timeout (1);
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~PackageShop()
    {
        server.stop();
        thread.join();
    }

    juce::String base() const { return "http://127.0.0.1:" + juce::String (port) + "/shop"; }

    std::vector<std::string> takeRequests()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return std::exchange (requests, {});
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> requests;
};

InstallWorker::Task shopTask (const juce::String& shopBase, const juce::String& token, const juce::String& edition)
{
    InstallWorker::Task task;
    task.shop = { shopBase, {} };
    task.accessToken = token;
    task.studioEdition = edition;
    return task;
}
}

TEST (InstallSteps, AShopPackageComesFromTheShopWithTheAccountsTokenOrNotAtAll)
{
    TempFolder folder;
    const auto previousTestDir = juce::SystemStats::getEnvironmentVariable ("VORN_HUB_TEST_DIR", {});
    Folders::enterTestMode (folder / "hub");

    Catalog::Product product;
    product.id = "aurora";
    product.name = "Aurora";
    product.bundle = "Aurora.vst3";
    product.linuxPackage.url = "shop:/packages/aurora-{edition}.zip";

    PackageShop shop;

    auto result = InstallSteps::download (shopTask (shop.base(), {}, {}), product, {}, {});
    EXPECT_EQ (result.error, "Sign in to install Aurora");
    EXPECT_TRUE (shop.takeRequests().empty()) << "nothing is asked of the shop without a sign-in";

    result = InstallSteps::download (shopTask (shop.base(), "good-token", "Elvarin Pro Studio"), product, {}, {});
    EXPECT_TRUE (result.error.isEmpty()) << result.error;
    EXPECT_TRUE (juce::File (result.from).getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile()) << result.from;
    EXPECT_EQ (shop.takeRequests(), std::vector<std::string> { "/shop/packages/aurora-studio-pro.zip Bearer good-token" })
        << "the owned edition's word, the shop's address and the account's token";

    result = InstallSteps::download (shopTask (shop.base(), "stale-token", {}), product, {}, {});
    EXPECT_EQ (result.error, "Sign in with the account that owns Aurora to install it");

    Folders::setTestFolderOverrides ({});
    Folders::setEnvironmentVariable ("VORN_HUB_TEST_DIR", previousTestDir);
}
