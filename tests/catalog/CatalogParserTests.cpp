/*
 * Feeds JSON text to Catalog::parse and checks what comes out, from a full product down to damaged
 * bytes. Most tests go through parseText, which turns text into a memory block, or through
 * onlyProduct, which wraps a single product in a catalog and expects exactly one back. Together
 * they pin one rule: a wrong value inside a readable catalog falls back to a default or drops its
 * entry, while a document that can't be read, or has no products array, gives an error and no
 * products. No test shares state with another.
 */
#include "catalog/CatalogParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The defaults stand for a verified catalog on disk, the combination in which the catalog's own
// developer flag decides. Tests about the source or the signature pass their own values.
Catalog::Contents parseText (const juce::String& json, const juce::String& source = "/cat/catalog.json", bool verified = true)
{
    // The byte count leaves out the terminating zero, so the parser gets just the characters of
    // the text, and an empty text gives an empty block.
    juce::MemoryBlock bytes (json.toRawUTF8(), json.getNumBytesAsUTF8());
    return Catalog::parse (source, verified, bytes);
}

// Works only for a product that the parser keeps, so the JSON passed in needs an id and a bundle
// or an app folder. The checks are EXPECT and not ASSERT because gtest's fatal checks can't be
// used in a function that returns a value. The empty product at the end keeps front() from being
// called on an empty vector.
Catalog::Product onlyProduct (const juce::String& productJson)
{
    auto contents = parseText ("{\"products\": [" + productJson + "]}");
    EXPECT_TRUE (contents.error.isEmpty()) << contents.error;
    EXPECT_EQ (contents.products.size(), 1u) << productJson;
    return contents.products.empty() ? Catalog::Product() : contents.products.front();
}
}

TEST (CatalogParser, ReadsEveryFieldOfAFullProduct)
{
    // Well-formed values are mixed with wrong ones on purpose: a 7 among the texts of "replaces",
    // a 5 among the editions, an empty picture and three facts of the wrong shape. An unknown key
    // must not disturb the rest.
    const auto product = onlyProduct (R"({
        "id": "studio", "name": "Elvarin Studio", "family": "Elvarin", "tagline": "t", "description": "d",
        "mark": "studio", "kind": "studio", "free": false, "new": true, "price": 149.5, "access": "testers",
        "version": "2.1", "replaces": ["Old.vst3", 7],
        "app": {"folder": "Elvarin Studio", "exe": "Elvarin Studio.exe", "linuxExe": "elvarin-studio"},
        "editions": [{"id": "studio-lite", "name": "Lite"}, {"id": "studio-pro", "name": "Pro", "price": 149, "launch": "launch price"}, 5],
        "packages": {"windows": {"url": "w.zip", "sha256": "ABCDEF", "size": 5000000000},
                     "mac": {"url": "m.zip"}, "linux": {"url": "packages/l.zip", "sha256": "aa", "size": 12}},
        "features": ["one", "two"], "whatsNew": ["fixed"],
        "facts": [["Format", "VST3"], ["lonely"], ["a", "b", "c"], "not an array"],
        "pictures": [{"url": "p/1.png", "caption": "One", "width": 960, "height": 540}, {}],
        "card": "p/card.jpg", "unknownKey": {"nested": true}})");

    // The catalog's word for this kind is "studio", the enum's is daw.
    EXPECT_EQ (product.kind, Catalog::Kind::daw);
    EXPECT_TRUE (product.isNew);
    EXPECT_DOUBLE_EQ (product.price, 149.5);
    EXPECT_EQ (product.version, "2.1");
    // The number 7 isn't dropped from the list but becomes the text "7".
    EXPECT_EQ (product.replaces, juce::StringArray ({ "Old.vst3", "7" }));
    EXPECT_EQ (product.appFolder, "Elvarin Studio");
    EXPECT_EQ (product.appExe, "Elvarin Studio.exe");
    EXPECT_EQ (product.linuxExe, "elvarin-studio");
    // The stray 5 keeps its place as an edition with an empty id, so three are counted. ASSERT
    // stops the test here if the count is wrong, before the lines below index past the end.
    ASSERT_EQ (product.editions.size(), 3u);
    EXPECT_EQ (product.editions[1].launch, "launch price");
    EXPECT_DOUBLE_EQ (product.editions[1].price, 149.0);
    EXPECT_TRUE (product.editions[2].id.isEmpty());
    EXPECT_EQ (product.windowsPackage.sha256, "abcdef");
    // 5000000000 is more than 32 bits can hold (4294967295 at most), so this fails if the size
    // passes through a 32-bit integer on its way.
    EXPECT_EQ (product.windowsPackage.size, 5000000000LL);
    EXPECT_EQ (product.macPackage.url, "m.zip");
    // localPackage() picks the package for the computer the test runs on. The value expected is
    // the linux one, here and in the other tests that call it.
    EXPECT_EQ (product.localPackage().url, "packages/l.zip");
    // A fact needs exactly two texts. Of the four entries, one has a single text, one has three
    // and one isn't an array, which leaves only Format and VST3.
    ASSERT_EQ (product.facts.size(), 1u);
    EXPECT_EQ (product.facts[0].first, "Format");
    EXPECT_EQ (product.facts[0].second, "VST3");
    // Pictures differ from facts: the empty object stays, as a picture with an empty address, so
    // positions match those in the file.
    ASSERT_EQ (product.pictures.size(), 2u);
    EXPECT_EQ (product.pictures[0].width, 960);
    EXPECT_EQ (product.pictures[1].url, "");
    EXPECT_EQ (product.card, "p/card.jpg");
}

// One row of the table below. The check is a function and not an expected value, so a row can look
// at several fields at once.
struct FieldCase
{
    const char* productJson;
    std::function<bool (const Catalog::Product&)> holds;
    const char* what;
};

class CatalogParserFields : public ::testing::TestWithParam<FieldCase>
{};

// Each row goes through onlyProduct, so it also fails if the odd value makes the whole catalog
// unreadable or drops the product. That is why the rows carry an id and a bundle even where
// neither matters: without them the check would see an empty default product, and a row about
// defaults could hold for the wrong reason.
TEST_P (CatalogParserFields, ConvertsAndDefaults)
{
    const auto& c = GetParam();
    EXPECT_TRUE (c.holds (onlyProduct (c.productJson))) << c.what << ": " << c.productJson;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, CatalogParserFields, ::testing::Values (
    FieldCase { R"({"id": "a", "bundle": "A.vst3"})",
                [] (auto& p) { return p.version == "0.0.0" && p.kind == Catalog::Kind::instrument && ! p.free && p.price == 0.0; },
                "absent keys give their defaults" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "kind": "Effect"})",
                [] (auto& p) { return p.kind == Catalog::Kind::instrument; }, "kind is case-sensitive" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "kind": "effect"})",
                [] (auto& p) { return p.kind == Catalog::Kind::effect; }, "effect" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "kind": "songwriting"})",
                [] (auto& p) { return p.kind == Catalog::Kind::songwriting; }, "songwriting" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "version": 2})",
                [] (auto& p) { return p.version == "2"; }, "a number where text is expected becomes its text" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "price": "49.5"})",
                [] (auto& p) { return p.price == 49.5; }, "a numeric text where a number is expected" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "packages": {"linux": {"sha256": "ABCDEF0123"}}})",
                [] (auto& p) { return p.localPackage().sha256 == "abcdef0123"; }, "digests are stored in lower case" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "features": "not a list", "facts": {"a": "b"}, "editions": 3, "app": "x"})",
                [] (auto& p) { return p.features.isEmpty() && p.facts.empty() && p.editions.empty() && p.appFolder.isEmpty(); },
                "malformed values give defaults instead of failing" },
    FieldCase { R"({"id": "a", "bundle": "A.vst3", "name": ["x"], "free": "true"})",
                [] (auto& p) { return p.name.isEmpty() && p.free; }, "an array where text is expected is empty" }));
// clang-format on

TEST (CatalogParser, DropsProductsWithoutIdOrPlace)
{
    // Seven entries go in and three stay. A product needs a non-empty id and a place, which is
    // either a bundle or an app folder. "nowhere" has both keys but both are empty, which counts
    // as absent, while "app" gets by with its folder alone.
    const auto contents = parseText (R"({"products": [
        {"id": "keep", "bundle": "K.vst3"},
        {"id": "", "bundle": "NoId.vst3"},
        {"bundle": "NoId.vst3"},
        {"id": "nowhere", "bundle": "", "app": {"folder": ""}},
        {"id": "app", "app": {"folder": "App"}},
        "not an object",
        {"id": "keep", "bundle": "Twice.vst3"}]})");

    ASSERT_TRUE (contents.error.isEmpty());
    // "app" lands at index 1 because the three objects between it and the first "keep" are gone;
    // dropped entries leave no gaps.
    ASSERT_EQ (contents.products.size(), 3u);
    EXPECT_EQ (contents.products[0].bundle, "K.vst3");
    EXPECT_EQ (contents.products[1].id, "app");
    EXPECT_EQ (contents.products[2].bundle, "Twice.vst3");  // duplicates stay, in file order
}

TEST (CatalogParser, ReadsEarlierVersionsNewestFirstAndWhatIsMissingAsNothing)
{
    // Of the five earlier entries, the one with only a date and the plain text are left out. The
    // other three keep the order of the file, which lists the newest first.
    const auto product = onlyProduct (R"({"id": "penthal-hall", "bundle": "Penthal Hall.vst3", "version": "2.4.1",
        "earlier": [
            {"version": "2.4.0", "date": "2026-10-02", "whatsNew": ["Quieter tails", "Fixes"],
             "packages": {"linux": {"url": "packages/penthal-hall-2.4.0.zip", "sha256": "AB12", "size": 1000},
                          "windows": {"url": "w.zip"}}},
            {"version": "2.3.0", "whatsNew": "One line"},
            {"date": "2026-01-01"},
            {"version": 2.2, "whatsNew": {"not": "lines"}, "packages": "nothing"},
            "not an object"]})");

    ASSERT_EQ (product.earlier.size(), 3u) << "a version without a number is left out";
    const auto& newest = product.earlier[0];
    EXPECT_EQ (newest.version, "2.4.0");
    EXPECT_EQ (newest.date, "2026-10-02");
    EXPECT_EQ (newest.whatsNew, juce::StringArray ({ "Quieter tails", "Fixes" }));
    EXPECT_EQ (newest.localPackage().url, "packages/penthal-hall-2.4.0.zip");
    EXPECT_EQ (newest.localPackage().sha256, "ab12");
    EXPECT_EQ (newest.localPackage().size, 1000);
    EXPECT_EQ (newest.windowsPackage.url, "w.zip");

    // A single text where a list of lines is expected becomes a list of one line, whereas the
    // object in the next entry gives an empty list.
    EXPECT_EQ (product.earlier[1].whatsNew, juce::StringArray ({ "One line" }));
    EXPECT_EQ (product.earlier[1].localPackage().url, "") << "no package for this computer";
    // Written as the number 2.2 in the JSON, so it counts as a version and is turned into text.
    EXPECT_EQ (product.earlier[2].version, "2.2");
    EXPECT_TRUE (product.earlier[2].whatsNew.isEmpty());

    EXPECT_TRUE (onlyProduct (R"({"id": "a", "bundle": "A.vst3"})").earlier.empty());
    // An object in place of the list isn't taken for a single entry; it gives no earlier versions.
    EXPECT_TRUE (onlyProduct (R"({"id": "a", "bundle": "A.vst3", "earlier": {"version": "1"}})").earlier.empty());
}

TEST (CatalogParser, ReadsWhenTheCatalogWasIssuedAndUntilWhenItHolds)
{
    // The keys are pasted in front of "products", so a non-empty text has to end with a comma, and
    // the empty one still leaves a valid object.
    struct Case
    {
        const char* keys;
        bool hasIssued, hasExpires;
    };
    // Only text that reads as a date gives a value. The last three rows try a number, a boolean,
    // plain words, an array, an object and null, and each leaves the date unset without an error.
    const Case cases[] {
        { R"("issued": "2026-12-01T08:00:00Z", "expires": "2026-12-31T08:00:00Z",)", true, true },
        { R"("issued": "2026-12-01T09:00:00+01:00",)", true, false },
        { "", false, false },
        { R"("issued": 1764576000, "expires": true,)", false, false },
        { R"("issued": "last week", "expires": ["2026-12-31T08:00:00Z"],)", false, false },
        { R"("issued": {"at": "2026-12-01T08:00:00Z"}, "expires": null,)", false, false },
    };
    for (const auto& c : cases)
    {
        const auto contents = parseText ("{" + juce::String (c.keys) + R"("products": []})");
        EXPECT_TRUE (contents.error.isEmpty()) << c.keys << " reads as an undated catalog, not a broken one";
        EXPECT_EQ (contents.issued.has_value(), c.hasIssued) << c.keys;
        EXPECT_EQ (contents.expires.has_value(), c.hasExpires) << c.keys;
    }
    // Nine o'clock at one hour ahead of UTC is eight o'clock UTC, so both must give the same
    // moment. Two missing dates would compare equal as well, but the table above already requires
    // both spellings to be read.
    EXPECT_EQ (parseText (R"({"issued": "2026-12-01T09:00:00+01:00", "products": []})").issued,
               parseText (R"({"issued": "2026-12-01T08:00:00Z", "products": []})").issued);
}

TEST (CatalogParser, RefusesWhatIsNotACatalog)
{
    // Besides broken JSON, this covers JSON that is sound but has the wrong shape: an array at the
    // top, products as an object, and no products key at all.
    for (auto text : { "", "not json", "[1, 2]", "{\"products\": {}}", "{\"items\": []}", "{\"products\": [" })
    {
        const auto contents = parseText (text);
        EXPECT_EQ (contents.error, "The catalog couldn't be read") << text;
        EXPECT_TRUE (contents.products.empty());
        EXPECT_TRUE (contents.verified) << "the loader's verdict on the signature is kept";
    }
}

TEST (CatalogParser, DeveloperCatalogAndTopLevelValues)
{
    // DEV is a placeholder replaced with a bare true or false before parsing, so the parser sees a
    // JSON boolean. The search is case-sensitive and leaves the key "developer" alone.
    const juce::String json = R"({"developer": DEV, "hub": {"version": "0.7.0", "packages": {"windows": {"url": "hub.zip"}, "linux": {"url": "hub-linux.zip", "sha256": "AB"}}},
                                 "shop": {"url": "https://shop.example", "simulated": true}, "ai": {"url": "https://ai.example"}, "products": []})";
    struct Case
    {
        const char* developerValue;
        const char* source;
        bool verified;
        bool developer;
    };
    // An unverified catalog counts as a developer one whatever its flag says. A verified one needs
    // the flag and a source on disk: the last row sets the flag in a verified catalog from the
    // web, and it is ignored.
    for (auto c : { Case { "false", "/cat/catalog.json", false, true },  // unsigned file: a developer catalog anyway
                    Case { "false", "/cat/catalog.json", true, false },
                    Case { "true", "/cat/catalog.json", true, true },
                    Case { "true", "https://x.example/hub/catalog.json", true, false } })
    {
        const auto contents = parseText (json.replace ("DEV", c.developerValue), c.source, c.verified);
        EXPECT_EQ (contents.developer, c.developer) << c.developerValue << " " << c.source << " " << c.verified;
        EXPECT_EQ (contents.hubVersion, "0.7.0");
        // The hub's windows entry fills hubPackage and its linux entry hubLinuxPackage. Their
        // digests are put in lower case like those of products, so "AB" is read as "ab".
        EXPECT_EQ (contents.hubPackage.url, "hub.zip");
        EXPECT_EQ (contents.hubLinuxPackage.sha256, "ab");
        EXPECT_EQ (contents.shopUrl, "https://shop.example");
        EXPECT_TRUE (contents.shopSimulated);
        EXPECT_EQ (contents.aiUrl, "https://ai.example");
    }
}

// These are the names for display, which differ from the words the catalog uses: a kind read from
// "studio" is shown as "DAW".
TEST (CatalogParser, KindNames)
{
    EXPECT_EQ (Catalog::kindName (Catalog::Kind::instrument), "Instrument");
    EXPECT_EQ (Catalog::kindName (Catalog::Kind::songwriting), "Songwriting");
    EXPECT_EQ (Catalog::kindName (Catalog::Kind::effect), "Effect");
    EXPECT_EQ (Catalog::kindName (Catalog::Kind::daw), "DAW");
}

TEST (CatalogParser, ReadsOutsideBytesAndNumbersWithoutTrustingThem)
{
    // A lead byte before a closing quote: the framework's UTF-8 check let it through and the
    // quote was taken for the rest of the letter.
    const std::string bytes = "{\"products\": [{\"id\": \"a\xd0\", \"bundle\": \"A.vst3\", \"price\": \"1e99999999999\","
                              " \"packages\": {\"linux\": {\"size\": 1e300}}, \"pictures\": [{\"width\": -1e300}]}]}";
    // The bytes go straight to the parser, because parseText would pass them through a
    // juce::String first and they aren't valid UTF-8.
    const auto contents = Catalog::parse ("/cat/catalog.json", true, juce::MemoryBlock (bytes.data(), bytes.size()));
    ASSERT_EQ (contents.products.size(), 1u) << contents.error;
    const auto& product = contents.products[0];
    // The lone lead byte becomes the replacement character U+FFFD, three bytes in UTF-8, and the
    // quote after it still ends the text, so "bundle" is read as its own key.
    EXPECT_EQ (product.id, juce::String::fromUTF8 ("a\xef\xbf\xbd"));
    // Too large for a double, the price text becomes infinity and not an error or zero.
    EXPECT_TRUE (std::isinf (product.price));
    EXPECT_EQ (product.localPackage().size, 0) << "beyond 64 bits";
    ASSERT_EQ (product.pictures.size(), 1u);
    // -1e300 doesn't fit an int. Converting such a double directly is undefined in C++, so the
    // parser has to check the range first and give 0.
    EXPECT_EQ (product.pictures[0].width, 0);

    // Twenty digits without an exponent are more than a 64-bit integer holds (at most 19 digits).
    // Unlike 1e300 above, such a number makes the whole document unreadable, even in a field that
    // would become text.
    EXPECT_EQ (parseText (R"({"products": [], "hub": {"version": 99999999999999999999}})").error, "The catalog couldn't be read");
}
