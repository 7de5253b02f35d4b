/*
 * Checks that a map of product ids to versions survives KeptVersions::save and load, and that an
 * absent or unusable file loads as an empty map.
 */
#include "local/KeptVersions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST (KeptVersions, SurviveARoundTripAndJunkReadsAsNothingKept)
{
    TempFolder data;
    EXPECT_TRUE (KeptVersions::load (data.get()).empty());

    const KeptVersions::Map kept { { "penthal-hall", "2.4.0" }, { "ostra-comp", "1.7.2" } };
    ASSERT_TRUE (KeptVersions::save (data.get(), kept));
    EXPECT_EQ (KeptVersions::load (data.get()), kept) << data.get().getChildFile ("kept-versions.json").loadFileAsString();

    const auto file = data.get().getChildFile ("kept-versions.json");
    // The last text is a valid object, but a number and an empty string are no versions, so both
    // entries are dropped.
    for (const auto* junk : { "not json", "[\"penthal-hall\"]", "{\"penthal-hall\": 2.4, \"ostra-comp\": \"\"}" })
    {
        ASSERT_TRUE (file.replaceWithText (junk));
        EXPECT_TRUE (KeptVersions::load (data.get()).empty()) << junk;
    }
}
