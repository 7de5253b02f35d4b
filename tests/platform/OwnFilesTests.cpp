/*
 * Runs OwnFiles, and the callers that keep their JSON through it, against real files in temporary
 * folders. OwnFiles::read moves an unreadable file aside and queues a report, OwnFiles::look only
 * looks, and a write that fails must leave the old content. Reports are shared by the whole
 * process and takeReports empties them, so each test that counts them drains the queue first.
 * Passing a fixed time to read makes the kept file's name predictable.
 */
#include "platform/OwnFiles.h"

#include "catalog/CatalogFreshness.h"
#include "install/apply/InstalledRecord.h"
#include "local/InstallScope.h"
#include "local/KeptVersions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace
{
/** While it lives, no file of this process may grow beyond `bytes`: a write past that fails
    part way, as on a full disk (the signal that would end the process is ignored). */
class FileSizeLimit
{
public:
    // Limit and signal handler belong to the whole process, so every file written while this
    // object lives is affected. Keep its scope as small as possible.
    explicit FileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        // Ignored before the limit is set, so that a write past it returns an error to the caller.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limit = previous;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limit);
    }

    // The limit goes back first and the handler second, so the signal can't end the process while
    // the small limit still holds.
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

/** 14 Dec 2026, 10:15:00 on this computer's clock. */
const juce::Time setAsideTime (2026, 11, 14, 10, 15, 0, 0, true);

// Lists files and folders directly inside `folder`, not deeper ones. Directory order is
// unspecified, so the names are sorted to make the result comparable, and any leftover file shows
// up as an extra name.
juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
}

TEST (OwnFiles, AFileThatCantBeReadIsKeptAsideUnderANameThatSaysSoAndReported)
{
    (void) OwnFiles::takeReports();

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const auto text = [] (const juce::String& content) { return juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()); };
    // The large case wraps largestFile letters in 11 more bytes of JSON, so it is valid JSON and
    // only its size is against it. The empty block at the end marks the folder case.
    const Case cases[] {
        { "a trailing comma", text ("{ \"penthal-hall\": \"2.4.0\", }") },
        { "an array", text ("[\"penthal-hall\"]") },
        { "malformed UTF-8", juce::MemoryBlock ("{ \"a\": \"\xff\" }", 13) },
        { "larger than any the Hub writes", text ("{ \"a\": \"" + juce::String::repeatedString ("x", (int) OwnFiles::largestFile) + "\" }") },
        { "a folder", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        const auto file = folder / "kept-versions.json";
        // The folder takes the very name the reader will open. An empty file would not do here,
        // since that counts as nothing to keep aside.
        if (c.bytes.isEmpty())
            ASSERT_TRUE (file.createDirectory());
        else
            ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        const auto reading = OwnFiles::read (file, setAsideTime);

        EXPECT_TRUE (reading.wasUnreadable);
        ASSERT_NE (reading.object.getDynamicObject(), nullptr) << "reads as an empty object";
        EXPECT_TRUE (reading.object.getDynamicObject()->getProperties().isEmpty());
        // The stamp is setAsideTime in local time. juce::Time counts months from zero, so its 11
        // appears as 12.
        const auto keptAs = folder / "kept-versions.unreadable-2026-12-14-101500.json";
        EXPECT_EQ (reading.keptAs, keptAs);
        EXPECT_EQ (filesIn (folder.get()), juce::StringArray (keptAs.getFileName())) << "moved, not copied";
        if (c.bytes.isEmpty())
        {
            EXPECT_TRUE (keptAs.isDirectory());
        }
        else
        {
            juce::MemoryBlock kept;
            ASSERT_TRUE (keptAs.loadFileAsData (kept));
            EXPECT_TRUE (kept == c.bytes) << "every byte kept";
        }
        // Exactly one report per case. Taking it here also empties the queue for the next round.
        EXPECT_EQ (OwnFiles::takeReports(),
                   juce::StringArray ("kept-versions.json couldn't be read, so it was kept as "
                                      "kept-versions.unreadable-2026-12-14-101500.json in "
                                      + folder.get().getFullPathName()));
    }
}

TEST (OwnFiles, OnlyAnUnreadableFileReadForAChangeIsMovedAndTwoInOneSecondKeepBoth)
{
    (void) OwnFiles::takeReports();
    TempFolder folder;
    const auto file = folder / "install-for.json";

    // Nothing there, nothing in it, or a good object: nothing to keep aside.
    EXPECT_FALSE (OwnFiles::read (file, setAsideTime).wasUnreadable);
    for (const auto* content : { "", " \n", "{ \"installFor\": \"just-me\" }" })
    {
        folder.write ("install-for.json", content);
        const auto reading = OwnFiles::read (file, setAsideTime);
        EXPECT_FALSE (reading.wasUnreadable) << content;
        // Only the third text contains a brace. The two blank ones give an object without the
        // property, so the void default turns into an empty string.
        EXPECT_EQ (reading.object.getProperty ("installFor", {}).toString(), juce::String (content).contains ("{") ? "just-me" : "");
    }
    EXPECT_EQ (filesIn (folder.get()), juce::StringArray ("install-for.json"));

    // Looking changes nothing, whatever it finds.
    folder.write ("install-for.json", "{ broken");
    // Unlike read, which hands back an empty object, look answers with a void for the same broken
    // text.
    EXPECT_TRUE (OwnFiles::look (file).isVoid());
    EXPECT_EQ (filesIn (folder.get()), juce::StringArray ("install-for.json"));
    EXPECT_TRUE (OwnFiles::takeReports().isEmpty());

    // Both reads get the same time, so the second kept name would collide with the first. The "-2"
    // is what stops the earlier file from being replaced.
    EXPECT_EQ (OwnFiles::read (file, setAsideTime).keptAs.getFileName(), "install-for.unreadable-2026-12-14-101500.json");
    folder.write ("install-for.json", "{ broken again");
    EXPECT_EQ (OwnFiles::read (file, setAsideTime).keptAs.getFileName(), "install-for.unreadable-2026-12-14-101500-2.json");
    EXPECT_EQ (filesIn (folder.get()).size(), 2);
    EXPECT_EQ (OwnFiles::takeReports().size(), 2);
}

TEST (OwnFiles, EveryFileOfTheHubsOwnIsReadByTheReader)
{
    (void) OwnFiles::takeReports();
    const juce::String address = "https://www.vornaudio.example/hub/catalog.json";

    struct Case
    {
        const char* fileName;
        std::function<void (const juce::File& dataFolder)> read;
    };
    // Each caller falls back to its own default after an unreadable file: no kept versions,
    // everyone, or no accepted catalog time. The record of installs passes wasUnreadable on
    // instead.
    const Case cases[] {
        { "kept-versions.json", [] (const juce::File& data) { EXPECT_TRUE (KeptVersions::load (data).empty()); } },
        { "install-for.json", [] (const juce::File& data) { EXPECT_EQ (loadChosenScope (data), InstallScope::everyone); } },
        { "catalog-freshness.json", [&] (const juce::File& data) { EXPECT_FALSE (CatalogFreshness::newestAccepted (data, address, juce::Time::getCurrentTime()).has_value()); } },
        { "installed.json", [] (const juce::File& data) {
             EXPECT_TRUE (InstalledRecord::loadForChange (data.getChildFile ("installed.json")).wasUnreadable);
         } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        TempFolder data;
        const auto content = juce::String ("{ \"penthal-hall\": \"2.4.0\", }");
        data.write (c.fileName, content);

        c.read (data.get());

        const auto names = filesIn (data.get());
        ASSERT_EQ (names.size(), 1);
        // These callers take no time for the name, so only the part before the stamp can be
        // compared.
        EXPECT_TRUE (names[0].startsWith (juce::File (c.fileName).getFileNameWithoutExtension() + ".unreadable-")) << names[0];
        EXPECT_EQ ((data / names[0]).loadFileAsString(), content);
        EXPECT_EQ (OwnFiles::takeReports().size(), 1);
    }
}

TEST (OwnFiles, AWriteThatFailsPartWayLeavesTheOldFile)
{
    const juce::String address = "https://www.vornaudio.example/hub/catalog.json";
    const auto record = juce::JSON::parse (R"({ "penthal-hall": { "version": "2.4.0", "bundle": "Penthal Hall.vst3" } })");

    struct Case
    {
        const char* fileName;
        std::function<bool (const juce::File& dataFolder)> write;
    };
    // Every case saves through the real caller and reports success as a bool, so a caller that
    // hides a failed write is caught too.
    const Case cases[] {
        { "kept-versions.json", [] (const juce::File& data) { return KeptVersions::save (data, { { "penthal-hall", "2.4.0" } }); } },
        { "install-for.json", [] (const juce::File& data) { return saveChosenScope (data, InstallScope::justMe); } },
        { "catalog-freshness.json", [&] (const juce::File& data) {
             const auto issued = juce::Time::getCurrentTime();
             return CatalogFreshness::remember (data, address, issued, issued);
         } },
        { "installed.json", [&] (const juce::File& data) { return InstalledRecord::save (data.getChildFile ("installed.json"), record); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        TempFolder data;
        const auto old = data.write (c.fileName, "{}\n");

        bool written = true;
        {
            // The old file's three bytes fit into eight, but what each case saves must not, or its
            // write would succeed: "penthal-hall" alone takes twelve. The block ends before the
            // checks, so test output sent to a file isn't cut off by the limit.
            const FileSizeLimit diskFullAfter (8);
            written = c.write (data.get());
        }

        EXPECT_FALSE (written);
        EXPECT_EQ (old.loadFileAsString(), "{}\n");
        // A temporary file that the failed write didn't clean up would appear here as a second
        // name.
        EXPECT_EQ (filesIn (data.get()), juce::StringArray (c.fileName)) << "nothing half-written left beside it";
    }
}
