/*
 * Checks how scanInstalled works out whether each catalog product is on disk, whether it was found
 * under an earlier name, and at what version. The fixture gives a test its own VST3 folder, Apps
 * folder and installed.json path; the test lays out bundles, markers and lists there and compares
 * the result with one built by entry(). A plugin's version comes from its module info first and
 * from the installed list when that yields nothing, while an application's comes from a marker
 * file beside its program. Later tests call findModuleInfoVersion and readBundleVersion directly,
 * for the text search, long files and byte encodings.
 */
#include "local/InstalledScan.h"

#include "LocalTestProducts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// Everything here is local to this file, so suites and helpers never meet another file's.
namespace
{
using LocalTestProducts::app;
using LocalTestProducts::plugin;

// The wanted version comes first, followed by two decoys: the "SDK Version" key and a second
// "Version" of 9.9.9 inside "Classes". A search that matches part of a key or takes the last match
// returns one of those instead.
juce::String moduleInfoWithVersion (const juce::String& version)
{
    // The shape of a real VST3 moduleinfo.json (JSON5: comments and trailing commas).
    return "{\n"
           "  // written by the plugin's maker\n"
           "  \"Name\": \"Test Plugin\",\n"
           "  \"Version\": \""
         + version + "\",\n"
                     "  \"Factory Info\": { \"Vendor\": \"VORN AUDIO\", },\n"
                     "  \"Classes\": [ { \"SDK Version\": \"VST 3.7.9\", \"Version\": \"9.9.9\", }, ],\n"
                     "}\n";
}

/** A throw-away VST3 folder, Apps folder and installed.json for one test. */
class InstalledScan : public ::testing::Test
{
protected:
    // The installed list is only named here, not created, so a test that never calls
    // writeInstalledList runs without one. A failed ASSERT in SetUp makes GoogleTest skip the test
    // body, so no test runs on half-made folders.
    void SetUp() override
    {
        ASSERT_TRUE (root.isDirectory());
        folders.vst3Folder = root.getChildFile ("VST3");
        folders.appsFolder = root.getChildFile ("Apps");
        folders.installedListFile = root.getChildFile ("installed.json");
        ASSERT_TRUE (folders.vst3Folder.createDirectory());
        ASSERT_TRUE (folders.appsFolder.createDirectory());
    }

    /** A bundle folder; with module info when `moduleInfo` is not empty. */
    juce::File makeBundle (const juce::String& name, const juce::String& moduleInfo = {})
    {
        // A folder is all the scan needs to call a plugin present, so no plugin binary is written.
        // Calling this again with the same name keeps the bundle and overwrites its module info.
        const auto bundle = folders.vst3Folder.getChildFile (name);
        // This has to be an EXPECT: GoogleTest's ASSERT macros return without a value, which
        // doesn't compile in a function that returns a juce::File.
        EXPECT_TRUE (bundle.getChildFile ("Contents").getChildFile ("x86_64-linux").createDirectory());

        if (moduleInfo.isNotEmpty())
            writeFile (bundle.getChildFile ("Contents").getChildFile ("Resources").getChildFile ("moduleinfo.json"), moduleInfo);

        return bundle;
    }

    // Creates the parent folders first, so callers can name a deep path directly. The text is
    // written as UTF-8 without a byte-order mark. A failed ASSERT leaves only this helper: the
    // failure is recorded, but the calling test goes on.
    static void writeFile (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
    }

    void writeInstalledList (const juce::String& json) { writeFile (folders.installedListFile, json); }

    InstalledProduct scanOne (const Catalog::Product& product) const
    {
        const auto installed = scanInstalled ({ product }, folders);
        EXPECT_EQ (installed.size(), 1u);
        const auto found = installed.find (product.id);
        return found != installed.end() ? found->second : InstalledProduct { true, true, "no entry" };
    }

    TempFolder temp;
    // Members are initialised in the order they are declared, so temp must stay above root, which
    // takes its path from it.
    const juce::File root { temp.get() };
    InstallFolders folders;
};

// Builds the expected value. The second flag is true only for a plugin found through one of its
// replaces names, and a product that isn't present is expected with an empty version.
InstalledProduct entry (bool present, bool underOldName, const juce::String& version)
{
    InstalledProduct product;
    product.present = present;
    product.underOldName = underOldName;
    product.version = version;
    return product;
}

TEST_F (InstalledScan, PluginUnderItsCurrentNameTakesTheModuleInfoVersion)
{
    makeBundle ("Aurora.vst3", moduleInfoWithVersion ("1.4.2"));
    // The list disagrees with the bundle on purpose of the check: 1.4.2 in the result can only
    // have come from the module info.
    writeInstalledList (R"({ "aurora": { "version": "0.1.0", "bundle": "Aurora.vst3" } })");

    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, "1.4.2"));
}

TEST_F (InstalledScan, MissingPluginHasAnEntryThatIsNotPresent)
{
    writeInstalledList (R"({ "aurora": { "version": "1.0.0" } })");  // a stale record does not make it present

    // An absent product still gets an entry, and the recorded 1.0.0 must not leak into it.
    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (false, false, ""));
}

TEST_F (InstalledScan, PluginFoundOnlyUnderAnEarlierNameIsUnderOldName)
{
    makeBundle ("Borealis.vst3", moduleInfoWithVersion ("0.9.0"));
    // The catalog offers 2.0.0, but the scan has to report what is on disk, which is the 0.9.0 of
    // the earlier bundle.
    auto product = plugin ("aurora", "Aurora.vst3", "2.0.0");
    product.replaces = { "Borealis.vst3" };

    EXPECT_EQ (scanOne (product), entry (true, true, "0.9.0"));
}

TEST_F (InstalledScan, LastEarlierNameThatExistsWins)
{
    makeBundle ("First.vst3", moduleInfoWithVersion ("1.0.0"));
    makeBundle ("Second.vst3", moduleInfoWithVersion ("2.0.0"));
    auto product = plugin ("aurora", "Aurora.vst3", "3.0.0");
    // The order of replaces matters. First and Second both exist, so the later one wins with
    // 2.0.0; Missing.vst3 comes last but isn't there, so it must not undo that match.
    product.replaces = { "First.vst3", "Second.vst3", "Missing.vst3" };

    EXPECT_EQ (scanOne (product), entry (true, true, "2.0.0"));
}

TEST_F (InstalledScan, CurrentNameBeatsAnEarlierName)
{
    makeBundle ("Aurora.vst3", moduleInfoWithVersion ("2.0.0"));
    makeBundle ("Borealis.vst3", moduleInfoWithVersion ("1.0.0"));
    auto product = plugin ("aurora", "Aurora.vst3", "2.0.0");
    // The earlier bundle is still on disk at 1.0.0. Once the current name is found, it changes
    // neither the version nor the underOldName flag.
    product.replaces = { "Borealis.vst3" };

    EXPECT_EQ (scanOne (product), entry (true, false, "2.0.0"));
}

TEST_F (InstalledScan, BundleThatIsAFileIsNotPresent)
{
    // Both names exist, but as plain files, and only a folder counts as a bundle. With nothing
    // present, the version in the list isn't used either.
    writeFile (folders.vst3Folder.getChildFile ("Aurora.vst3"), "not a bundle");
    writeFile (folders.vst3Folder.getChildFile ("Borealis.vst3"), "not a bundle either");
    writeInstalledList (R"({ "aurora": { "version": "1.0.0" } })");
    auto product = plugin ("aurora", "Aurora.vst3");
    product.replaces = { "Borealis.vst3" };

    EXPECT_EQ (scanOne (product), entry (false, false, ""));
}

TEST_F (InstalledScan, EarlierNameThatIsAFileDoesNotWin)
{
    makeBundle ("First.vst3", moduleInfoWithVersion ("1.0.0"));
    // Second.vst3 is later in replaces and would win if it were a folder. As a file it is passed
    // over, and the match on First.vst3 stands.
    writeFile (folders.vst3Folder.getChildFile ("Second.vst3"), "a file");
    auto product = plugin ("aurora", "Aurora.vst3");
    product.replaces = { "First.vst3", "Second.vst3" };

    EXPECT_EQ (scanOne (product), entry (true, true, "1.0.0"));
}

TEST_F (InstalledScan, ModuleInfoWithSpacesAroundTheColonGivesTheVersion)
{
    makeBundle ("Aurora.vst3", "{\n  \"Name\" : \"Aurora\",\n  \"Version\"   :   \"1.7.3\"\n}\n");

    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, "1.7.3"));
}

TEST_F (InstalledScan, BundleWithoutModuleInfoTakesTheVersionFromTheInstalledList)
{
    makeBundle ("Aurora.vst3");
    // Records are looked up by product id. The "other" record comes first, so taking the first
    // version in the text would give 9.0.0.
    writeInstalledList (R"({ "other": { "version": "9.0.0" }, "aurora": { "version": "1.2.0", "bundle": "Aurora.vst3" } })");

    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, "1.2.0"));
}

TEST_F (InstalledScan, ModuleInfoWithoutAVersionFallsBackToTheInstalledList)
{
    makeBundle ("Aurora.vst3", R"({ "Name": "Aurora", "version": "5.0.0" })");  // lower-case key: not the one
    writeInstalledList (R"({ "aurora": { "version": "1.2.0" } })");

    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, "1.2.0"));
}

TEST_F (InstalledScan, PluginUnderAnEarlierNameAlsoFallsBackToTheInstalledList)
{
    makeBundle ("Borealis.vst3");
    // The record is filed under the product's id, not under the bundle's name, so it still applies
    // when only Borealis.vst3 is on disk.
    writeInstalledList (R"({ "aurora": { "version": "0.8.0" } })");
    auto product = plugin ("aurora", "Aurora.vst3");
    product.replaces = { "Borealis.vst3" };

    EXPECT_EQ (scanOne (product), entry (true, true, "0.8.0"));
}

TEST_F (InstalledScan, EditingTheInstalledListChangesOnlyVersionsWithoutModuleInfo)
{
    makeBundle ("WithInfo.vst3", moduleInfoWithVersion ("1.0.0"));
    makeBundle ("WithoutInfo.vst3");
    const std::vector<Catalog::Product> products { plugin ("with", "WithInfo.vst3"), plugin ("without", "WithoutInfo.vst3") };

    writeInstalledList (R"({ "with": { "version": "1.0.0" }, "without": { "version": "1.0.0" } })");
    const auto before = scanInstalled (products, folders);
    // Only the list changes between the two scans. "with" stays at 1.0.0 because its module info
    // answers first, while "without" goes from 1.0.0 to 7.7.7, which also shows that each scan
    // reads the list again.
    writeInstalledList (R"({ "with": { "version": "7.7.7" }, "without": { "version": "7.7.7" } })");
    const auto after = scanInstalled (products, folders);

    EXPECT_EQ (before.at ("with").version, "1.0.0");
    EXPECT_EQ (after.at ("with").version, "1.0.0");
    EXPECT_EQ (before.at ("without").version, "1.0.0");
    EXPECT_EQ (after.at ("without").version, "7.7.7");
}

TEST_F (InstalledScan, PresentWithAnEmptyVersionWhenNothingNamesOne)
{
    const std::vector<const char*> installedLists {
        nullptr,                                    // no installed.json at all
        "this is not JSON",                         // unreadable
        R"([ "aurora" ])",                          // not an object
        R"({ "other": { "version": "1.0" } })",     // no entry for the product
        R"({ "aurora": { "bundle": "A.vst3" } })",  // entry without "version"
        R"({ "aurora": "1.0.0" })",                 // entry that is not an object
    };

    // The module info yields no version, so each case below has to go on to the installed list.
    makeBundle ("Aurora.vst3", R"({ "Version": 1.2 })");  // a number: no quoted value follows

    for (const auto* list : installedLists)
    {
        // Removes the list left by the previous case, so that nullptr means no file wherever it
        // stands in the table.
        folders.installedListFile.deleteFile();

        if (list != nullptr)
            writeInstalledList (list);

        EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, "")) << (list != nullptr ? list : "(none)");
    }
}

TEST_F (InstalledScan, InstalledListThatIsAFolderGivesAnEmptyVersion)
{
    makeBundle ("Aurora.vst3");
    // The path exists but can't be read as text. That costs only the version; the plugin is still
    // present.
    ASSERT_TRUE (folders.installedListFile.createDirectory());

    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, ""));
}

TEST_F (InstalledScan, PluginWithoutABundleNameIsNeverTheVst3FolderItself)
{
    makeBundle ("Aurora.vst3", moduleInfoWithVersion ("1.0.0"));
    auto product = plugin ("nameless", {});
    // Each of these names leads to a folder that exists: the VST3 folder itself, its parent, or
    // the real Aurora bundle through a trailing slash. A full path also works in JUCE's
    // getChildFile, which then ignores the folder it is called on. Checking that a folder exists
    // is therefore not enough; names like these have to be refused before the lookup.
    product.replaces = { "", ".", "..", "../VST3", "Aurora.vst3/", folders.vst3Folder.getFullPathName() };

    EXPECT_EQ (scanOne (product), entry (false, false, ""));
}

TEST_F (InstalledScan, ApplicationWithProgramAndMarkerIsPresentWithTheMarkerVersion)
{
    const auto folder = folders.appsFolder.getChildFile ("Elvarin Studio");
    // The program file decides whether the application is present, and the marker only supplies
    // the version. The list says 0.5.0, so 1.3.0 in the result shows that the marker was read.
    writeFile (folder.getChildFile ("elvarin-studio"), "#!/bin/sh\n");
    writeFile (folder.getChildFile ("hub-install.json"), R"({ "product": "studio", "version": "1.3.0" })");
    writeInstalledList (R"({ "studio": { "version": "0.5.0", "app": "Elvarin Studio" } })");

    EXPECT_EQ (scanOne (app ("studio", "Elvarin Studio", "elvarin-studio")), entry (true, false, "1.3.0"));
}

TEST_F (InstalledScan, ApplicationWithoutItsProgramIsNotPresentEvenWithAMarker)
{
    const auto folder = folders.appsFolder.getChildFile ("Elvarin Studio");
    writeFile (folder.getChildFile ("hub-install.json"), R"({ "product": "studio", "version": "1.3.0" })");
    writeFile (folder.getChildFile ("elvarin-studio.exe"), "the Windows program is not this computer's");
    // Creating the inner folder also creates "elvarin-studio" as a folder, so the program's name
    // exists but isn't a file. Neither that nor the .exe makes the application present, and the
    // marker's version is dropped.
    ASSERT_TRUE (folder.getChildFile ("elvarin-studio").getChildFile ("a folder, not a program").createDirectory());

    EXPECT_EQ (scanOne (app ("studio", "Elvarin Studio", "elvarin-studio")), entry (false, false, ""));
}

TEST_F (InstalledScan, ApplicationWithoutAReadableMarkerHasAnEmptyVersion)
{
    const auto folder = folders.appsFolder.getChildFile ("Elvarin Studio");
    writeFile (folder.getChildFile ("elvarin-studio"), "#!/bin/sh\n");
    writeInstalledList (R"({ "studio": { "version": "0.5.0" } })");  // the list is for plugins only
    const auto product = app ("studio", "Elvarin Studio", "elvarin-studio");

    EXPECT_EQ (scanOne (product), entry (true, false, ""));

    // A marker that can't be parsed counts the same as no marker: the application stays present,
    // and its version doesn't fall back to 0.5.0.
    writeFile (folder.getChildFile ("hub-install.json"), "{ broken");
    EXPECT_EQ (scanOne (product), entry (true, false, ""));
}

TEST_F (InstalledScan, ApplicationIsNeverUnderAnOldName)
{
    const auto folder = folders.appsFolder.getChildFile ("Elvarin Studio");
    writeFile (folder.getChildFile ("elvarin-studio"), "#!/bin/sh\n");
    makeBundle ("Old Studio.vst3", moduleInfoWithVersion ("0.1.0"));
    auto product = app ("studio", "Elvarin Studio", "elvarin-studio");
    // Both bundle and replaces name a bundle that exists, so going through the plugin lookup would
    // give 0.1.0 or set the old-name flag. For an application these fields must have no effect.
    product.bundle = "Old Studio.vst3";
    product.replaces = { "Old Studio.vst3" };

    EXPECT_EQ (scanOne (product), entry (true, false, ""));
}

TEST_F (InstalledScan, EveryCatalogProductGetsItsOwnEntry)
{
    makeBundle ("Aurora.vst3", moduleInfoWithVersion ("1.0.0"));
    makeBundle ("Cirrus.vst3");
    writeInstalledList (R"({ "cirrus": { "version": "3.1.0" } })");
    const auto folder = folders.appsFolder.getChildFile ("Elvarin Studio");
    writeFile (folder.getChildFile ("elvarin-studio"), "#!/bin/sh\n");
    // This marker has no "product" field; the version alone is enough.
    writeFile (folder.getChildFile ("hub-install.json"), R"({ "version": "2.0.0" })");

    const auto installed = scanInstalled ({ plugin ("aurora", "Aurora.vst3"),
                                            plugin ("borealis", "Borealis.vst3"),
                                            plugin ("cirrus", "Cirrus.vst3"),
                                            app ("studio", "Elvarin Studio", "elvarin-studio") },
                                          folders);

    // The whole map is compared, so an extra, absent or mixed-up entry fails. borealis has nothing
    // on disk and must still be listed; cirrus takes its version from the list and the others take
    // theirs from their own files.
    const InstalledMap expected { { "aurora", entry (true, false, "1.0.0") },
                                  { "borealis", entry (false, false, "") },
                                  { "cirrus", entry (true, false, "3.1.0") },
                                  { "studio", entry (true, false, "2.0.0") } };
    EXPECT_EQ (installed, expected);
}

TEST_F (InstalledScan, MissingFoldersMeanNothingIsPresent)
{
    // Points the scan at paths that were never created, in place of the folders made by SetUp.
    // That must read as nothing installed, with an entry for each product all the same.
    folders.vst3Folder = root.getChildFile ("no such VST3 folder");
    folders.appsFolder = root.getChildFile ("no such Apps folder");

    const auto installed = scanInstalled ({ plugin ("aurora", "Aurora.vst3"), app ("studio", "Elvarin Studio", "elvarin-studio") }, folders);

    EXPECT_EQ (installed.size(), 2u);
    EXPECT_FALSE (installed.at ("aurora").present);
    EXPECT_FALSE (installed.at ("studio").present);
}

// readBundleVersion's text search, over module info text as a table.

struct ModuleInfoCase
{
    const char* text;
    // Empty when no complete quoted value follows the key. A value that is quoted but empty gives
    // the same answer, so a caller can't tell the two apart.
    const char* expectedVersion;
};

// Runs one test per row. It needs no folders, because the search works on text alone, so it
// doesn't build on InstalledScan.
class ModuleInfoVersion : public ::testing::TestWithParam<ModuleInfoCase>
{};

TEST_P (ModuleInfoVersion, FindsTheQuotedValueAfterTheFirstVersionKey)
{
    const auto& c = GetParam();
    EXPECT_EQ (findModuleInfoVersion (juce::CharPointer_UTF8 (c.text)), juce::String (c.expectedVersion)) << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (TextSearch, ModuleInfoVersion, ::testing::Values (
    ModuleInfoCase { R"({"Version":"1.4.2"})", "1.4.2" },
    ModuleInfoCase { "{ \"Version\"  :  \"1.4.2\" }", "1.4.2" },                     // spaces around the colon
    ModuleInfoCase { "{ \"Version\"\n\t:\n\t\"2.0.0-beta\" }", "2.0.0-beta" },        // line breaks, any text
    ModuleInfoCase { R"({"SDK Version": "VST 3.7.9", "Version": "1.2.3"})", "1.2.3" },  // the quotes are part of the key
    ModuleInfoCase { R"({"Version": "1.0.0", "Classes": [{"Version": "9.9.9"}]})", "1.0.0" },  // the first one
    ModuleInfoCase { "// JSON5\n{ \"Version\": \"3.0.0\", }", "3.0.0" },               // not JSON: still found
    ModuleInfoCase { R"({"version": "1.0.0"})", "" },                                 // case-sensitive
    ModuleInfoCase { R"({"Name": "Aurora"})", "" },                                   // no key
    ModuleInfoCase { R"({"Version": ""})", "" },
    ModuleInfoCase { R"({"Version" "1.0"})", "" },                                    // no colon after the key
    ModuleInfoCase { R"({"Version": 1.2})", "" },                                     // no quoted value follows
    ModuleInfoCase { R"({"Version": "1.2)", "" },                                     // the value never ends
    ModuleInfoCase { "", "" }));
// clang-format on

TEST_F (InstalledScan, ReadBundleVersionReadsContentsResourcesModuleInfo)
{
    const auto bundle = makeBundle ("Aurora.vst3", moduleInfoWithVersion ("4.5.6"));
    writeFile (bundle.getChildFile ("moduleinfo.json"), moduleInfoWithVersion ("0.0.1"));  // wrong place: ignored

    EXPECT_EQ (readBundleVersion (bundle), "4.5.6");
    // A bundle without module info and a bundle that doesn't exist both give an empty version
    // rather than an error.
    EXPECT_EQ (readBundleVersion (makeBundle ("Empty.vst3")), "");
    EXPECT_EQ (readBundleVersion (root.getChildFile ("nowhere.vst3")), "");
}

TEST_F (InstalledScan, ReadBundleVersionFindsTheVersionAcrossReadBoundaries)
{
    // The module info is read in pieces and the search stops early, so the key, the colon
    // and the value must be found wherever the pieces happen to break.
    for (int padding = 8170; padding <= 8200; ++padding)
    {
        // Ten characters come before the padding and three between it and the key, so the key's
        // opening quote sits at offset 10 + 8170 + 3 = 8183 in the first round. Each round moves
        // it one byte further, up to 8213. The same bundle is reused and its module info
        // overwritten.
        const auto bundle = makeBundle ("Padded.vst3", "{ \"Pad\": \"" + juce::String::repeatedString ("x", padding)
                                                           + "\", \"Version\"  :  \"2.4.6\" }");
        EXPECT_EQ (readBundleVersion (bundle), "2.4.6") << "padding " << padding;
    }

    // The key comes after more than 100,000 characters and another 20,000 follow the value, so
    // this fails if reading gives up before it reaches the key.
    const auto large = makeBundle ("Large.vst3", "{ \"Classes\": \"" + juce::String::repeatedString ("y", 100000)
                                                     + "\", \"Version\": \"7.0.1\", \"More\": \"" + juce::String::repeatedString ("z", 20000) + "\" }");
    EXPECT_EQ (readBundleVersion (large), "7.0.1");
}

TEST_F (InstalledScan, ReadBundleVersionReadsTextWithAByteOrderMark)
{
    const juce::String moduleInfo ("{ \"Name\": \"Aurora\", \"Version\": \"1.5.0\" }");
    const auto resources = juce::String ("Contents/Resources/moduleinfo.json");

    const auto utf8Bundle = makeBundle ("Utf8.vst3");
    // makeBundle creates no Resources folder when it gets no module info, so it has to exist
    // before the raw bytes are written.
    ASSERT_TRUE (utf8Bundle.getChildFile ("Contents/Resources").createDirectory());
    juce::MemoryOutputStream utf8;
    // These three bytes are the UTF-8 byte-order mark. They are written by hand because writeFile
    // leaves the mark out.
    utf8.writeByte ((char) 0xEF);
    utf8.writeByte ((char) 0xBB);
    utf8.writeByte ((char) 0xBF);
    utf8 << moduleInfo;
    ASSERT_TRUE (utf8Bundle.getChildFile (resources).replaceWithData (utf8.getData(), utf8.getDataSize()));
    EXPECT_EQ (readBundleVersion (utf8Bundle), "1.5.0");

    const auto utf16Bundle = makeBundle ("Utf16.vst3");
    ASSERT_TRUE (utf16Bundle.getChildFile ("Contents/Resources").createDirectory());
    juce::MemoryOutputStream utf16;
    utf16.writeByte ((char) 0xFF);  // little-endian byte-order mark
    utf16.writeByte ((char) 0xFE);
    // Each character is written as one 16-bit unit, which is right only because this text is plain
    // ASCII. A character above U+FFFF would need a surrogate pair.
    for (auto character : moduleInfo)
        utf16.writeShort ((short) character);  // JUCE writes little-endian
    ASSERT_TRUE (utf16Bundle.getChildFile (resources).replaceWithData (utf16.getData(), utf16.getDataSize()));
    EXPECT_EQ (readBundleVersion (utf16Bundle), "1.5.0");

    // A lead byte before a byte that is no continuation is not UTF-8 (the framework's check
    // says it is), so the value reads one character per byte.
    const auto oddBundle = makeBundle ("Odd.vst3");
    // The value is the four bytes 1, 0xD0, space, 2. 0xD0 announces a two-byte character, but the
    // space can't be its second byte. The space also ends the hex escape; a hex digit placed there
    // would be read as part of it.
    const std::string odd = "{ \"Version\": \"1\xd0 2\" }";
    ASSERT_TRUE (oddBundle.getChildFile ("Contents/Resources").createDirectory());
    ASSERT_TRUE (oddBundle.getChildFile (resources).replaceWithData (odd.data(), odd.size()));
    // Read one character per byte, 0xD0 becomes U+00D0, which is C3 90 in UTF-8. The space and the
    // 2 after it must survive.
    EXPECT_EQ (readBundleVersion (oddBundle), juce::String::fromUTF8 ("1\xc3\x90 2"));
}

TEST_F (InstalledScan, ModuleInfoThatIsAFolderGivesNoVersionButThePluginIsPresent)
{
    const auto bundle = makeBundle ("Aurora.vst3");
    ASSERT_TRUE (bundle.getChildFile ("Contents/Resources/moduleinfo.json").createDirectory());  // with its parents
    writeInstalledList (R"({ "aurora": { "version": "1.1.0" } })");

    // A folder in the file's place gives no version, so the scan below goes on to the list and
    // finds 1.1.0. Presence depends on the bundle folder alone.
    EXPECT_EQ (readBundleVersion (bundle), "");
    EXPECT_EQ (scanOne (plugin ("aurora", "Aurora.vst3")), entry (true, false, "1.1.0"));
}
}  // namespace
