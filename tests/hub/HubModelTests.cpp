/*
 * Checks one rule across the model's setters: a real change is told to listeners once, and setting
 * the same value again is silent. A table pairs each setter with two values and the callbacks
 * expected when the first gives way to the second. Every row runs on a model and a log of its own,
 * so no value carries over from the row before.
 */
#include "hub/HubModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** Counts each kind of change the model tells about, as one string per call. */
struct ChangeLog final : HubModel::Listener
{
    // Kept in the order of the calls, so a callback that comes twice or out of turn shows up in
    // the comparison.
    juce::StringArray heard;

    void catalogReplaced() override { heard.add ("catalog"); }
    void productsChanged() override { heard.add ("products"); }
    void jobChanged() override { heard.add ("job"); }
    void statusLineChanged() override { heard.add ("status"); }
    void noticeChanged() override { heard.add ("notice"); }
    void navigationChanged() override { heard.add ("navigation"); }
    void studioOpeningChanged() override { heard.add ("studio"); }
    void installScopeChanged() override { heard.add ("scope"); }
    void accountChanged() override { heard.add ("account"); }
    void formMessageChanged() override { heard.add ("form"); }
    void purchaseChanged() override { heard.add ("purchase"); }
    void hubUpdateChanged() override { heard.add ("hub update"); }
};

InstalledMap installedAt (const char* version)
{
    return { { "a", { true, false, version } } };
}

Shop::Storefront storefront (bool simulated)
{
    // Both values are a shop that answered, so the simulated flag is the one difference the model
    // can notice.
    Shop::Storefront shop;
    shop.ok = true;
    shop.simulated = simulated;
    return shop;
}

HubModel::Notice notice (const char* message, int origin)
{
    // The action is built anew for each notice, and two std::function objects can't be compared,
    // so the model has to tell notices apart by their other parts, such as words and origin.
    return { message, juce::Colours::red, { { "Do it", [] {} } }, origin };
}
}

TEST (HubModelChanges, EverySetterTellsOnceForARealChangeAndNeverForTheSameValue)
{
    using Set = std::function<void (HubModel&, int)>;  // sets the model to value 0 or value 1
    struct Case
    {
        const char* what;
        Set set;
        juce::StringArray heard;  // what one real change tells
    };
    // The two values of a row differ in as little as possible: the job's progress goes from 0 to
    // 0.5, the credits from 0 to 1, the account's email from one domain to another. An account
    // change is expected to tell about the products too, while new credits tell about the account
    // alone. The "kept" row uses two methods: value 0 keeps a version of "a" and value 1 releases
    // it.
    const std::vector<Case> cases {
        { "installed", [] (HubModel& m, int v) { m.setInstalled (installedAt (v == 0 ? "1.0.0" : "2.0.0")); }, { "products" } },
        { "storefront", [] (HubModel& m, int v) { m.setStorefront (storefront (v == 1)); }, { "products" } },
        { "account", [] (HubModel& m, int v) { m.setAccount ({ "Ada", v == 0 ? "ada@example.com" : "ada@example.org", "email", false }); }, { "account", "products" } },
        { "credits", [] (HubModel& m, int v) { Shop::Credits credits; credits.known = true; credits.balance = v; m.setCredits (credits); }, { "account" } },
        { "job", [] (HubModel& m, int v) { m.setJob ({ true, { { 0, v * 0.5 } }, {}, false }); }, { "job" } },
        { "scope", [] (HubModel& m, int v) { m.setInstallScope (v == 0 ? InstallScope::justMe : InstallScope::everyone); }, { "scope" } },
        { "studio opening", [] (HubModel& m, int v) { m.setStudioOpening (v == 1); }, { "studio" } },
        { "status", [] (HubModel& m, int v) { m.setStatus ("Done", v == 1); }, { "status" } },
        { "notice words", [] (HubModel& m, int v) { m.setNotice (notice (v == 0 ? "One" : "Two", 0)); }, { "notice" } },
        { "notice origin", [] (HubModel& m, int v) { m.setNotice (notice ("One", v + 1)); }, { "notice" } },
        { "purchase", [] (HubModel& m, int v) { m.setPurchase (HubModel::Purchase { "order", "a", "Alpha", "https://pay", v }); }, { "purchase" } },
        { "purchase starting", [] (HubModel& m, int v) { m.setPurchaseStarting (v == 0 ? "Alpha" : ""); }, { "purchase" } },
        { "form message", [] (HubModel& m, int v) { m.setFormMessage ({ v == 1, "Signing in...", false }); }, { "form" } },
        { "hub update", [] (HubModel& m, int v) { m.setHubUpdate ({ "0.7.0", v == 1, false }); }, { "hub update" } },
        { "kept", [] (HubModel& m, int v) { if (v == 0) m.keepVersion ("a", "1.0.0"); else m.releaseVersions ({ "a" }); }, { "products" } },
        { "tab", [] (HubModel& m, int v) { m.setTab (v + 1); }, { "navigation" } },
    };

    for (const auto& c : cases)
    {
        HubModel model;
        ChangeLog log;
        model.addListener (&log);

        // Brings the model to value 0. Whether that is a change depends on the model's defaults,
        // so what was heard is thrown away before the same value is set again.
        c.set (model, 0);
        log.heard.clear();
        c.set (model, 0);
        EXPECT_TRUE (log.heard.isEmpty()) << c.what << ": the same value told " << log.heard.joinIntoString (", ");

        c.set (model, 1);
        // Joined into one text, the list must match in content, order and number: "account,
        // products, products" would fail the account row.
        EXPECT_EQ (log.heard.joinIntoString (", "), c.heard.joinIntoString (", ")) << c.what;
        // The log is destroyed before the model, so it is taken off the list first.
        model.removeListener (&log);
    }
}
