/*
 * Checks how a reference found in a catalog is joined to the place the catalog was read from, and
 * which texts count as web addresses. A relative reference takes the place of the catalog's file
 * name, on the web and on disk alike; complete addresses, absolute paths, "shop:" references and
 * empty texts come back unchanged.
 */
#include "catalog/References.h"

#include <gtest/gtest.h>

struct ReferenceCase
{
    const char* source;
    const char* reference;
    const char* expected;
};

class ResolveReference : public ::testing::TestWithParam<ReferenceCase>
{};

// For example, "/cat/catalog.json" with "../up/one.png" drops the file name, steps out of /cat and
// gives "/up/one.png".
TEST_P (ResolveReference, ResolvesAgainstTheCatalogLocation)
{
    const auto& c = GetParam();
    EXPECT_EQ (Catalog::resolveReference (c.source, c.reference), juce::String (c.expected))
        << c.source << " + " << c.reference;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Table, ResolveReference, ::testing::Values (
    ReferenceCase { "https://h.example/hub/catalog.json", "shots/one.png", "https://h.example/hub/shots/one.png" },
    ReferenceCase { "HTTP://h.example/hub/catalog.json", "p.zip", "HTTP://h.example/hub/p.zip" },
    ReferenceCase { "/cat/catalog.json", "shots/one.png", "/cat/shots/one.png" },
    ReferenceCase { "/cat/catalog.json", "../up/one.png", "/up/one.png" },
    ReferenceCase { "/cat/catalog.json", "https://cdn.example/a.png", "https://cdn.example/a.png" },
    ReferenceCase { "https://h.example/hub/catalog.json", "/abs/a.png", "/abs/a.png" },
    ReferenceCase { "https://h.example/hub/catalog.json", "shop:corvale-poly", "shop:corvale-poly" },
    ReferenceCase { "/cat/catalog.json", "shop:x", "shop:x" },
    ReferenceCase { "/cat/catalog.json", "", "" }));
// clang-format on

TEST (ResolveReference, WebAddressTest)
{
    EXPECT_TRUE (Catalog::isWebAddress ("https://a"));
    // The scheme is matched in any mix of case, but only at the very start, as the last line
    // shows.
    EXPECT_TRUE (Catalog::isWebAddress ("hTtP://a"));
    EXPECT_FALSE (Catalog::isWebAddress ("ftp://a"));
    EXPECT_FALSE (Catalog::isWebAddress ("/https://a"));
}
