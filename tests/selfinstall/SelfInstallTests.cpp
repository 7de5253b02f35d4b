// The rules of the Hub's own setup: which start installs, which copy is the installed
// one, and the clean-up of a set-aside copy.

#include "selfinstall/SelfInstall.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST (SelfInstall, SetupNamesBeginWithTheSetupWordLetterCaseIgnored)
{
    struct Case
    {
        const char* fileName;
        bool isSetup;
    };
    // The name has to begin with the whole setup word, and whatever follows is free, such as a
    // version or the " (1)" a browser adds. The refused names are one letter short, have something
    // in front of the word, even a single space, or use other separators.
    const Case cases[] = {
        { "VORN-AUDIO-Hub-Setup-0.6.2", true },
        { "VORN-AUDIO-Hub-Setup", true },
        { "vorn-audio-hub-setup-1.0 (1)", true },
        { "VORN-audio-HUB-setup.bin", true },
        { "VORN AUDIO Hub", false },
        { "VORN-AUDIO-Hub-Setu", false },
        { "VORN-AUDIO-Hub", false },
        { "Copy of VORN-AUDIO-Hub-Setup-0.6.2", false },
        { " VORN-AUDIO-Hub-Setup-0.6.2", false },
        { "VORN_AUDIO_Hub_Setup-0.6.2", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SelfInstall::isSetupName (c.fileName), c.isSetup) << c.fileName;
}

TEST (SelfInstall, TheInstalledCopyIsTheSameFileNotAnotherSpelling)
{
    TempFolder temp;
    const auto installed = temp.write ("share/VORN AUDIO Hub/VORN AUDIO Hub", "program");
    // The same name and the same contents as the installed program, so neither can be what tells
    // the two apart.
    const auto elsewhere = temp.write ("Downloads/VORN AUDIO Hub", "program");
    // A data folder reached through a link is still the installed place.
    (temp / "linked share").createDirectory();
    // The call is made on the folder pointed to, and its argument is the link to create: "linked
    // share/share" leads to "share".
    ASSERT_TRUE ((temp / "share").createSymbolicLink (temp / "linked share/share", true));

    EXPECT_TRUE (SelfInstall::isInstalledCopy (installed, installed));
    // The two paths differ as text but reach one file through the link, so a comparison of path
    // strings would wrongly say no.
    EXPECT_TRUE (SelfInstall::isInstalledCopy (installed, temp / "linked share/share/VORN AUDIO Hub/VORN AUDIO Hub"));
    EXPECT_FALSE (SelfInstall::isInstalledCopy (elsewhere, installed)) << "the same bytes elsewhere are another copy";
    EXPECT_FALSE (SelfInstall::isInstalledCopy (temp / "share/vorn audio hub/VORN AUDIO Hub", installed)) << "Linux paths keep their case";
    // When nothing is installed yet, no program can be the installed copy.
    EXPECT_FALSE (SelfInstall::isInstalledCopy (elsewhere, temp / "not installed/VORN AUDIO Hub"));
}

TEST (SelfInstall, RemovingTheSetAsideCopyTriesTwentyTimesThenGivesUp)
{
    TempFolder temp;
    const auto program = temp.write ("VORN AUDIO Hub", "program");
    const auto setAside = temp / "VORN AUDIO Hub.old";

    struct Case
    {
        const char* what;
        int failuresBeforeSuccess;
        int expectedAttempts;
        bool isLeft;
    };
    // With five failures the sixth attempt succeeds. 1000 lies far beyond the limit of 20, so the
    // attempts stop there and the file stays.
    const Case cases[] = {
        { "deleted at once", 0, 1, false },
        { "still held for a while", 5, 6, false },
        { "never deletable", 1000, 20, true },
    };

    for (const auto& c : cases)
    {
        // Written again for each case, since the case before may have deleted it.
        setAside.replaceWithText ("old program");
        int attempts = 0;
        // The caller passes the program, not the set-aside file; removeOldCopy works out the
        // ".old" name, which the callback checks. The first number after the callback is the limit
        // on attempts.
        SelfInstall::removeOldCopy (
            program, [&] (const juce::File& file) {
                EXPECT_EQ (file, setAside);
                // Counts first, then deletes only when enough failures have passed. With
                // failuresBeforeSuccess at 5, attempts 1 to 5 stop at the comparison and leave the
                // file alone, and attempt 6 deletes it.
                return ++attempts > c.failuresBeforeSuccess && file.deleteFile();
            },
            20, 0);

        EXPECT_EQ (attempts, c.expectedAttempts) << c.what;
        EXPECT_EQ (setAside.existsAsFile(), c.isLeft) << c.what;
    }
}

TEST (SelfInstall, NothingOrAFolderAtTheSetAsideNameIsLeftAlone)
{
    TempFolder temp;
    const auto program = temp.write ("VORN AUDIO Hub", "program");
    int attempts = 0;
    // Counts the call and, through the comma operator, reports failure, so a wrongly started
    // removal would go on to be counted up to the limit.
    const auto countAttempts = [&attempts] (const juce::File&) { return ++attempts, false; };

    SelfInstall::removeOldCopy (program, countAttempts, 20, 0);
    // The first call found nothing at the set-aside name, the second finds a folder there. The
    // count is checked once for both and must still be 0.
    temp.write ("VORN AUDIO Hub.old/inside", "a folder is not a set-aside copy");
    SelfInstall::removeOldCopy (program, countAttempts, 20, 0);

    EXPECT_EQ (attempts, 0);
    EXPECT_TRUE ((temp / "VORN AUDIO Hub.old/inside").existsAsFile());
}

TEST (SelfInstall, SetupFailsWithTheFolderNamedWhenTheFolderCannotBeMade)
{
    TempFolder temp;
    // A file where a folder must go stops it, as a folder without write access would.
    temp.write ("data", "not a folder");
    auto places = HubPlaces::forProgram (temp / "data/VORN AUDIO Hub/VORN AUDIO Hub", temp / "data", temp / "Desktop");

    // The message names the install folder that was wanted, not the file "data" that stands in its
    // way. The source passed here does exist, so a missing source can't be the cause of the
    // failure.
    EXPECT_EQ (SelfInstall::installHub (places, {}, temp / "data", {}), "Couldn't make " + (temp / "data/VORN AUDIO Hub").getFullPathName());
}

TEST (SelfInstall, SetupFailsWithTheProgramNamedWhenTheCopyCannotBeMade)
{
    TempFolder temp;
    // Nothing blocks the folders this time, so setup gets past making them and fails at the copy.
    auto places = HubPlaces::forProgram (temp / "data/VORN AUDIO Hub/VORN AUDIO Hub", temp / "data", temp / "Desktop");

    const auto error = SelfInstall::installHub (places, {}, temp / "missing source", {});

    EXPECT_EQ (error, "Couldn't copy the Hub to " + places.program.getFullPathName());
    // Launchers and record come after the program, so a failed copy leaves neither a menu entry
    // nor an uninstall record for a Hub that isn't there.
    EXPECT_FALSE (places.menuLauncher.exists()) << "nothing after the failed step";
    EXPECT_FALSE (places.record.exists());
}
