// The shop as the Hub meets it, against the maker server's test shop on loopback: signing in
// until the account shows, a storefront of 200 products, and how long after the shop marks
// an order paid the Hub says thank you (its status polls run every 3 seconds).
//
//   build-release/bench/hub_benchmarks --benchmark_filter='Shop|Purchase' --benchmark_repetitions=10

#include "hub/ShopFlowFixture.h"
#include "support/Commands.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** A signed site of 200 products behind a maker server, made once. */
struct LargeShop
{
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorn-shop-benchmark", {}, false);
    std::unique_ptr<TestShop> shop;

    LargeShop()
    {
        const auto generator = juce::File (VORN_BENCH_BUILD_FOLDER).getChildFile ("bin/vorn-demo-content");
        if (runCommand ({ generator.getFullPathName(), "--products", "200", "--out", root.getChildFile ("hub").getFullPathName(),
                          "--key", MakerServerProcess::devKeyFile().getFullPathName() },
                        nullptr, 120000)
            == 0)
            shop = std::make_unique<TestShop> (root);
    }

    ~LargeShop()
    {
        shop.reset();
        root.deleteRecursively();
    }
};

/** Runs the message loop and the heartbeat's purchase poll in 1 ms steps, for at most 15 s,
    until `condition` holds. */
void pump (ShopFlowFixture& hub, const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 15000;
    while (! condition() && juce::Time::getMillisecondCounter() < end)
    {
        hub.purchaseFlow.poll();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}
}

// From pressing SIGN IN to the account shown on the page (the shop's password check included).
static void ShopSignInToAccountShown (benchmark::State& state)
{
    ShopFlowFixture hub;
    const auto email = TestShop::uniqueEmail();
    hub.signUp (false, email);
    hub.accountFlow.signOut();

    for (auto _ : state)
    {
        hub.accountFlow.signIn (email, TestShop::password());
        pump (hub, [&] { return hub.model.getAccount().isSignedIn(); });
        if (! hub.model.getAccount().isSignedIn())
            state.SkipWithError ("the sign-in failed");

        state.PauseTiming();
        // Let the refresh that follows a sign-in finish before signing out again.
        pump (hub, [&] { return hub.model.getCredits().known; });
        hub.accountFlow.signOut();
        pump (hub, [&] { return hub.model.getStorefront().ok; });
        state.ResumeTiming();
    }
}
BENCHMARK (ShopSignInToAccountShown)->Unit (benchmark::kMillisecond)->UseRealTime();

// The shop's own share of a sign-in: the request alone, most of it the server's deliberately
// slow password check (PBKDF2, 600,000 rounds).
static void ShopSignInRequestAlone (benchmark::State& state)
{
    TestShop shop;
    const auto email = TestShop::uniqueEmail();
    Shop::Session session;
    const Shop::Client client (shop.addresses());
    if (client.signUp ("Ann", email, TestShop::password(), {}, session).isNotEmpty())
        state.SkipWithError ("the sign-up failed");

    for (auto _ : state)
        if (client.signIn (email, TestShop::password(), session).isNotEmpty())
            state.SkipWithError ("the sign-in failed");
}
BENCHMARK (ShopSignInRequestAlone)->Unit (benchmark::kMillisecond)->UseRealTime();

// One storefront for a signed-in account from a catalog of 200 products (the paid ones and
// the credit packs are listed): the request, the reply and its reading.
static void ShopStorefrontOf200Products (benchmark::State& state)
{
    static LargeShop site;
    if (site.shop == nullptr)
    {
        state.SkipWithError ("the 200-product site could not be made");
        return;
    }

    auto session = site.shop->signUp();
    const Shop::Client client (site.shop->addresses());
    for (auto _ : state)
    {
        const auto storefront = client.storefront (session);
        if (! storefront.ok)
            state.SkipWithError ("the storefront failed");
        benchmark::DoNotOptimize (storefront.products.size());
    }
    state.counters["listed"] = (double) client.storefront (session).products.size();
}
BENCHMARK (ShopStorefrontOf200Products)->Unit (benchmark::kMillisecond)->UseRealTime();

// From the shop marking an order paid to the Hub's thank-you, bounded by the 3 s poll.
static void PurchaseCompletedToThankYou (benchmark::State& state)
{
    ShopFlowFixture hub;
    hub.signUp();

    for (auto _ : state)
    {
        hub.purchaseFlow.buy ("credits-500");
        pump (hub, [&] { return hub.model.getPurchase().has_value(); });

        const auto start = juce::Time::getMillisecondCounterHiRes();
        hub.settle ("Completed");
        pump (hub, [&] { return hub.model.getNotice().message.startsWith ("Thank you"); });
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        if (! hub.model.getNotice().message.startsWith ("Thank you"))
            state.SkipWithError ("no thank-you");
        hub.notices.clearFlash();
    }
}
BENCHMARK (PurchaseCompletedToThankYou)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);
