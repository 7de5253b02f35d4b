/*
 * Checks the rules that keep an old catalog from replacing a newer one. The pure judgement is
 * tested first, then the newest accepted time kept per address in a data folder, and last
 * CatalogFreshness::check, which joins the two for a loaded catalog. Calls that share a data
 * folder build on each other, so their order within a test is part of what is tested. The current
 * time is always passed in, which keeps the results the same on any day.
 */
#include "catalog/CatalogFreshness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// For well-formed times only: it reads the optional without checking that it holds a value.
juce::Time at (const char* iso)
{
    return *CatalogFreshness::timeFrom (iso);
}
}

TEST (CatalogFreshness, AnOlderOrUndatedCatalogAfterADatedOneIsRefusedAndAnExpiredOneWarns)
{
    using CatalogFreshness::judge;
    const auto now = at ("2026-12-14T12:00:00Z");
    const auto newest = std::optional<juce::Time> (at ("2026-12-01T00:00:00Z"));
    const std::optional<juce::Time> none;

    struct Case
    {
        const char* what;
        CatalogFreshness::Verdict verdict;
        bool refused;
        juce::String warning;
    };
    // judge takes the issue date, the expiry date, the newest date accepted so far and the current
    // time. An equal date passes, while one second earlier is refused. Having no date is refused
    // only once a dated catalog has been seen. Expiry never refuses: it only adds the warning.
    const Case cases[] {
        { "newer", judge (at ("2026-12-10T00:00:00Z"), at ("2027-01-10T00:00:00Z"), newest, now), false, "" },
        { "the same", judge (*newest, none, newest, now), false, "" },
        { "older", judge (at ("2026-11-30T23:59:59Z"), none, newest, now), true, "" },
        { "undated after a dated one", judge (none, none, newest, now), true, "" },
        { "undated, never a dated one", judge (none, none, none, now), false, "" },
        { "the first dated one", judge (at ("2026-01-01T00:00:00Z"), none, none, now), false, "" },
        { "expired", judge (at ("2026-12-10T00:00:00Z"), at ("2026-12-01T00:00:00Z"), newest, now), false,
          "The catalog expired on 1 Dec 2026: newer versions may be missing" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.verdict.refused, c.refused) << c.what;
        // The error text goes with the refusal, so neither may appear without the other.
        EXPECT_EQ (c.verdict.error, c.refused ? CatalogFreshness::olderText : juce::String()) << c.what;
        EXPECT_EQ (c.verdict.warning, c.warning) << c.what;
    }
}

TEST (CatalogFreshness, TimesAreReadStrictlyAndTheNewestIsKeptPerAddress)
{
    // The 1970 time is well formed but is zero, the value JUCE also gives for text it can't read,
    // so it counts as unreadable. Extra text after a good time spoils the whole of it.
    for (const auto* junk : { "", "yesterday", "2026", "1970-01-01T00:00:00Z", "2026-12-01T00:00:00Z; rm -rf /" })
        EXPECT_FALSE (CatalogFreshness::timeFrom (junk).has_value()) << junk;
    // JUCE counts months from 0, so 11 is December; the last argument, false, means UTC and not
    // local time.
    EXPECT_EQ (at ("2026-12-01T10:30:00Z").toMilliseconds(), juce::Time (2026, 11, 1, 10, 30, 0, 0, false).toMilliseconds());

    TempFolder data;
    const juce::String address = "https://www.vornaudio.example/hub/catalog.json";
    const auto now = at ("2026-12-14T12:00:00Z");
    EXPECT_FALSE (CatalogFreshness::newestAccepted (data.get(), address, now).has_value());
    ASSERT_TRUE (CatalogFreshness::remember (data.get(), address, at ("2026-12-01T00:00:00Z"), now));
    // Succeeds although the date is older, but keeps the stored one: the next check still finds 1
    // December, not 1 November.
    ASSERT_TRUE (CatalogFreshness::remember (data.get(), address, at ("2026-11-01T00:00:00Z"), now)) << "never moves back";
    EXPECT_EQ (CatalogFreshness::newestAccepted (data.get(), address, now), std::optional<juce::Time> (at ("2026-12-01T00:00:00Z")));
    EXPECT_FALSE (CatalogFreshness::newestAccepted (data.get(), "https://mirror.example/hub/catalog.json", now).has_value())
        << "each address on its own";
}

TEST (CatalogFreshness, ALoadedCatalogIsRefusedTakenOrWarnedAboutAndTheNewestRemembered)
{
    TempFolder data;
    const juce::String address = "https://www.vornaudio.example/hub/catalog.json";
    const auto loaded = [&] (std::optional<juce::Time> issued, std::optional<juce::Time> expires, bool verified = true) {
        Catalog::Contents contents;
        contents.source = address;
        contents.verified = verified;
        contents.issued = issued;
        contents.expires = expires;
        // One entry, so that a refusal can be seen to empty the list.
        contents.products.emplace_back();
        return contents;
    };
    const auto now = at ("2026-12-14T12:00:00Z");

    auto undated = loaded ({}, {});
    CatalogFreshness::check (undated, data.get(), now);
    EXPECT_TRUE (undated.error.isEmpty()) << "no dated catalog seen yet";

    // Already expired on 14 December, yet accepted and remembered: the warning does not stop its
    // date from counting.
    auto dated = loaded (at ("2026-12-10T00:00:00Z"), at ("2026-12-01T00:00:00Z"));
    CatalogFreshness::check (dated, data.get(), now);
    EXPECT_TRUE (dated.error.isEmpty());
    EXPECT_EQ (dated.warning, "The catalog expired on 1 Dec 2026: newer versions may be missing");
    EXPECT_EQ (CatalogFreshness::newestAccepted (data.get(), address, now), std::optional<juce::Time> (at ("2026-12-10T00:00:00Z")));

    // 9 December is older than the 10 December just remembered. The undated one is like the first
    // catalog of this test, which passed, and is refused now only because a dated one has been
    // seen since.
    for (auto old : { loaded (at ("2026-12-09T00:00:00Z"), {}), loaded ({}, {}) })
    {
        CatalogFreshness::check (old, data.get(), now);
        EXPECT_EQ (old.error, CatalogFreshness::olderText);
        EXPECT_TRUE (old.products.empty()) << "refused like a catalog that failed its signature";
    }

    // Dated long before the remembered 10 December, but not verified, so its date is not held
    // against it.
    auto developers = loaded (at ("2026-01-01T00:00:00Z"), {}, false);
    CatalogFreshness::check (developers, data.get(), now);
    EXPECT_TRUE (developers.error.isEmpty()) << "an unsigned developer catalog proves nothing about age";
}

TEST (CatalogFreshness, ACatalogFromTheFutureLoadsButLocksNobodyOut)
{
    TempFolder data;
    const juce::String address = "https://www.vornaudio.example/hub/catalog.json";
    const auto now = at ("2026-12-14T12:00:00Z");
    // Every call uses the same data folder, so each result depends on the catalogs accepted before
    // it.
    const auto checked = [&] (const char* issued) {
        Catalog::Contents contents;
        contents.source = address;
        contents.verified = true;
        contents.issued = at (issued);
        contents.products.emplace_back();
        CatalogFreshness::check (contents, data.get(), now);
        return contents.error;
    };

    // Dated a century ahead (a wrong clock at the maker's, or a forged date): it loads, and
    // the maker's next ordinary catalog loads after it.
    EXPECT_EQ (checked ("2126-12-14T12:00:00Z"), "");
    // Nothing was remembered for the far date; otherwise the ordinary catalog in the next line
    // would be refused as older.
    EXPECT_FALSE (CatalogFreshness::newestAccepted (data.get(), address, now).has_value());
    EXPECT_EQ (checked ("2026-12-14T11:00:00Z"), "");
    EXPECT_EQ (checked ("2026-12-14T10:00:00Z"), CatalogFreshness::olderText) << "an ordinary one is held as before";

    // Up to a day ahead is a clock a little behind the maker's, and counts.
    EXPECT_EQ (checked ("2026-12-15T11:00:00Z"), "");
    EXPECT_EQ (checked ("2026-12-14T12:30:00Z"), CatalogFreshness::olderText);

    // A time from beyond tomorrow that an earlier Hub kept is dropped when read.
    data.write ("catalog-freshness.json", "{ \"" + address + "\": \"2126-01-01T00:00:00.000Z\" }\n");
    EXPECT_FALSE (CatalogFreshness::newestAccepted (data.get(), address, now).has_value());
    // The same time was older than the kept 15 December a moment ago. It passes now because the
    // file was overwritten with a time that is dropped, which leaves nothing to compare with.
    EXPECT_EQ (checked ("2026-12-14T11:00:00Z"), "");
    // The accepted time takes the place of the dropped one, so the ordinary rule holds again from
    // here.
    EXPECT_EQ (CatalogFreshness::newestAccepted (data.get(), address, now), std::optional<juce::Time> (at ("2026-12-14T11:00:00Z")));
}
