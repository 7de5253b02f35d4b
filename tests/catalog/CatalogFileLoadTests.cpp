/*
 * Loads catalogs from local files and checks how the signature file beside them decides between
 * verified and developer. A local file without a good signature still loads, only marked as a
 * developer catalog, so these tests check the flags as well as the error. Signing needs the
 * development key, so the verified case runs only in builds that carry it. The last test loads the
 * same kind of file ahead of time through Catalog::Prefetch.
 */
#include "catalog/CatalogLoader.h"
#include "catalog/CatalogPrefetch.h"
#include "support/OpensslSigner.h"
#include "support/RefusedThreads.h"
#include "support/TempFolder.h"

#include <CatalogKeyValue.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The signature covers the exact bytes, so the line ending at the end matters: a later test
// changes just that.
const char* catalogText = "{\"products\": [{\"id\": \"a\", \"bundle\": \"A.vst3\"}]}\n";

juce::File developmentKey()
{
    return juce::File (VORN_TEST_DEV_KEY_FILE);
}
}

TEST (CatalogFileLoad, UnreadableSourcesSayWhereTheyLooked)
{
    TempFolder folder;
    // A missing file, a folder and an empty name all have to give the same kind of error, with the
    // source repeated as it was given.
    for (auto source : { (folder / "missing.json").getFullPathName(), folder.get().getFullPathName(), juce::String() })
    {
        const auto contents = Catalog::load (source);
        EXPECT_EQ (contents.error, "No catalog at " + source);
        EXPECT_EQ (contents.source, source);
        EXPECT_TRUE (contents.products.empty());
    }
}

TEST (CatalogFileLoad, UnsignedOrWronglySignedFilesLoadAsDeveloperCatalogs)
{
    TempFolder folder;
    const auto catalog = folder.write ("catalog.json", catalogText);

    auto unsigned_ = Catalog::load (catalog.getFullPathName());
    EXPECT_TRUE (unsigned_.error.isEmpty());
    EXPECT_EQ (unsigned_.products.size(), 1u);
    EXPECT_FALSE (unsigned_.verified);
    EXPECT_TRUE (unsigned_.developer);

    // A signature that does not match is treated like none at all: the file loads without an error
    // but is not verified.
    folder.write ("catalog.json.sig", "bm90IGEgc2lnbmF0dXJl");
    auto forged = Catalog::load (catalog.getFullPathName());
    EXPECT_TRUE (forged.error.isEmpty());
    EXPECT_FALSE (forged.verified);
    EXPECT_TRUE (forged.developer);

    // Bytes that are no text: once turned into a malformed string before the check.
    const std::string garbled = "  *** not a \x93\x96\x98\x91\x9e\x8b\x8a\x8d"
                                "e ***  ";
    // Writes the bytes as they are; going through a juce::String would change them.
    ASSERT_TRUE ((folder / "catalog.json.sig").replaceWithData (garbled.data(), garbled.size()));
    EXPECT_FALSE (Catalog::load (catalog.getFullPathName()).verified);

    (folder / "catalog.json.sig").deleteFile();
    (folder / "catalog.json.sig").createDirectory();
    auto sigIsAFolder = Catalog::load (catalog.getFullPathName());
    EXPECT_TRUE (sigIsAFolder.error.isEmpty());
    EXPECT_FALSE (sigIsAFolder.verified);
}

TEST (CatalogFileLoad, ASignedFileIsVerifiedAndNotADeveloperCatalog)
{
    // The test signs with the development key, which only matches the built-in key in a
    // development build.
    if (! CatalogKeyValue::isDevelopmentKey)
        GTEST_SKIP() << "needs a build with the development key (VORN_HUB_DEV_KEY=ON)";

    TempFolder folder;
    const auto catalog = folder.write ("catalog.json", catalogText);
    // The added line break shows that white space after the signature does no harm.
    folder.write ("catalog.json.sig", OpensslSigner::signBase64 (developmentKey(), catalog) + "\n");

    const auto contents = Catalog::load (catalog.getFullPathName());
    EXPECT_TRUE (contents.error.isEmpty());
    EXPECT_TRUE (contents.verified);
    EXPECT_FALSE (contents.developer);

    // Read as a text file: a signature saved as UTF-16 with its mark still counts.
    const auto signature = OpensslSigner::signBase64 (developmentKey(), catalog);
    ASSERT_TRUE ((folder / "catalog.json.sig").replaceWithText (signature, true, true));
    EXPECT_TRUE (Catalog::load (catalog.getFullPathName()).verified);

    // The signature file stays as it was, so only the catalog's bytes differ from what was signed.
    folder.write ("catalog.json", juce::String (catalogText).replace ("\n", "\r\n"));
    EXPECT_FALSE (Catalog::load (catalog.getFullPathName()).verified) << "one changed line ending breaks the signature";
}

TEST (CatalogFileLoad, TheBuiltInKeyIsTheMakersUnlessThisIsADevelopmentBuild)
{
    const juce::String makers = "c029ca17c8546803c098c0d57c48c87c739042f7cfb9b155418026b991632e1f";
    // Holds in both kinds of build: the key starts with these digits exactly when it is not the
    // development key.
    EXPECT_EQ (juce::String (CatalogKeyValue::modulusHex).startsWith (makers), ! CatalogKeyValue::isDevelopmentKey);
    // 512 hex digits of 4 bits each make a 2048-bit key; the exponent, also in hex, is 65537.
    EXPECT_EQ (juce::String (CatalogKeyValue::modulusHex).length(), 512);
    EXPECT_EQ (juce::String (CatalogKeyValue::exponentHex), "10001");
}

TEST (CatalogPrefetch, LoadsAheadWhatALoadWouldAndWithoutAThreadLoadsWhenTaken)
{
    TempFolder folder;
    const auto source = folder.write ("catalog.json", catalogText).getFullPathName();

    Catalog::Prefetch ahead (source);
    const auto taken = ahead.take();
    EXPECT_EQ (taken.error, "");
    ASSERT_EQ (taken.products.size(), 1u);
    EXPECT_EQ (taken.products[0].id, "a");

    bool refused = false;
    Catalog::Contents loadedLate;
    // The refusal is asked for inside a thread of its own, so the test's main thread can still
    // start threads afterwards. The join has to come before the results are read, since the thread
    // writes both through references.
    std::thread ([&] {
        refused = refuseNewThreadsOnThisThread();
        Catalog::Prefetch noThread (source);
        loadedLate = noThread.take();
    }).join();
    if (! refused)
        GTEST_SKIP() << "this system can't be made to refuse threads";
    EXPECT_EQ (loadedLate.products.size(), 1u);
}
