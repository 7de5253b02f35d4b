// Replacing a program in one step: the installed place always holds a whole program.

#include "selfinstall/ProgramSwap.h"
#include "platform/FileModes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// The inode number tells whether a name still leads to the same file, which equal contents could
// not show. lstat looks at the name itself and does not follow a link. A failed call gives 0.
ino_t inodeOf (const juce::File& file)
{
    struct stat info = {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

// Lists files and folders directly inside the folder, hidden ones included, so a leftover copy
// shows up whatever it is called. Sorting makes the result independent of the order in which the
// file system returns the entries.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        names.add (entry.getFileName());
    names.sort (false);
    return names;
}

/** A folder with an installed program "Hub" (old bytes) and a new program elsewhere. */
struct SwapFixture
{
    // Must stay the first member: the others are initialised from it in the order of declaration,
    // and it is destroyed after them.
    TempFolder temp;
    juce::File folder = temp / "install";
    // The two programs differ in length as well as in text, so a partly written copy or a mixture
    // of both would not match either string.
    juce::File target = temp.write ("install/Hub", "old program");
    juce::File newProgram = temp.write ("download/Hub", "the new program, a little longer");
};
}

TEST (ProgramSwap, ReplacesTheProgramInOneStepWhileTheOldOneStaysReadable)
{
    SwapFixture fixture;
    const auto oldInode = inodeOf (fixture.target);
    // A running program keeps its file open; it must go on reading its old bytes.
    juce::FileInputStream running (fixture.target);
    ASSERT_TRUE (running.openedOk());

    ASSERT_EQ (ProgramSwap::replaceProgram (fixture.newProgram, fixture.target), ProgramSwap::Outcome::replaced);

    EXPECT_EQ (fixture.target.loadFileAsString(), "the new program, a little longer");
    EXPECT_EQ (FileModes::getMode (fixture.target), 0755);
    // The number can't be a reused one: the open stream keeps the old file alive, and with it the
    // old inode.
    EXPECT_NE (inodeOf (fixture.target), oldInode) << "a new file took the name; the old one was never written to";
    // Nothing was read before the swap, so these bytes are fetched from the old file after its
    // name has gone to the new one.
    EXPECT_EQ (running.readEntireStreamAsString(), "old program");
    EXPECT_EQ (namesIn (fixture.folder), juce::StringArray ({ "Hub" })) << "no copy or set-aside file left over";
}

TEST (ProgramSwap, FirstInstallPlacesTheProgram)
{
    SwapFixture fixture;
    // With nothing at the target there is nothing to set aside, and the outcome is still
    // "replaced".
    fixture.target.deleteFile();

    ASSERT_EQ (ProgramSwap::replaceProgram (fixture.newProgram, fixture.target), ProgramSwap::Outcome::replaced);
    EXPECT_EQ (fixture.target.loadFileAsString(), "the new program, a little longer");
    EXPECT_EQ (namesIn (fixture.folder), juce::StringArray ({ "Hub" }));
}

TEST (ProgramSwap, AFailureBeforeTheRenameLeavesTheOldProgramUntouched)
{
    SwapFixture fixture;
    const auto oldInode = inodeOf (fixture.target);
    // Shows that the callback ran at all; otherwise the expectations inside it could be skipped
    // unnoticed.
    bool wasChecked = false;

    const auto outcome = ProgramSwap::replaceProgram (fixture.newProgram, fixture.target, [&] (const juce::File& copy) {
        wasChecked = true;
        // At the last moment before the rename the copy is whole, runnable and beside the
        // target, and the target is still the old program.
        EXPECT_EQ (copy.getParentDirectory(), fixture.folder);
        EXPECT_EQ (copy.loadFileAsString(), "the new program, a little longer");
        EXPECT_EQ (FileModes::getMode (copy), 0755);
        EXPECT_EQ (fixture.target.loadFileAsString(), "old program");
        // Returning false calls the swap off. The result is notCopied, the same as for a copy that
        // could not be made, and the copy is cleaned up.
        return false;
    });

    EXPECT_TRUE (wasChecked);
    EXPECT_EQ (outcome, ProgramSwap::Outcome::notCopied);
    EXPECT_EQ (fixture.target.loadFileAsString(), "old program");
    // The same inode as before means that the old program was not moved away and put back as a new
    // copy.
    EXPECT_EQ (inodeOf (fixture.target), oldInode);
    EXPECT_EQ (namesIn (fixture.folder), juce::StringArray ({ "Hub" })) << "the abandoned copy is removed";
}

TEST (ProgramSwap, ACopyThatCannotBeMadeChangesNothing)
{
    SwapFixture fixture;
    const auto unreadable = juce::File ("/proc/self/mem");  // opens as a file, fails on the first read

    // Three ways to fail: a source that doesn't exist, a folder (the fixture made "download" as
    // the parent of the new program), and a file that opens but can't be read. In each case the
    // folder must hold no partial copy afterwards.
    for (const auto& source : { fixture.temp / "missing", fixture.temp / "download", unreadable })
    {
        EXPECT_EQ (ProgramSwap::replaceProgram (source, fixture.target), ProgramSwap::Outcome::notCopied) << source.getFullPathName();
        EXPECT_EQ (fixture.target.loadFileAsString(), "old program");
        EXPECT_EQ (namesIn (fixture.folder), juce::StringArray ({ "Hub" })) << source.getFullPathName();
    }

    // The folder of the target has to exist already. replaceProgram reports notCopied instead of
    // making it, so a caller creates the folder first.
    EXPECT_EQ (ProgramSwap::replaceProgram (fixture.newProgram, fixture.temp / "no folder/Hub"), ProgramSwap::Outcome::notCopied);
}

TEST (ProgramSwap, WhatTheRenameCannotReplaceIsSetAsideFirst)
{
    SwapFixture fixture;
    // A folder in the program's place can't be renamed over, but it can be moved aside.
    fixture.target.deleteFile();
    // Writing a file below "Hub" turns that name into a folder, which is why the program file of
    // that name had to go first.
    fixture.temp.write ("install/Hub/inside", "x");
    // A plain file at the set-aside name may be given up: the swap puts the folder now at "Hub" in
    // its place.
    fixture.temp.write ("install/Hub.old", "an earlier set-aside copy");

    ASSERT_EQ (ProgramSwap::replaceProgram (fixture.newProgram, fixture.target), ProgramSwap::Outcome::replaced);

    EXPECT_EQ (fixture.target.loadFileAsString(), "the new program, a little longer");
    EXPECT_TRUE ((fixture.temp / "install/Hub.old/inside").existsAsFile()) << "the old one is the set-aside copy";
    EXPECT_EQ (namesIn (fixture.folder), juce::StringArray ({ "Hub", "Hub.old" }));
}

TEST (ProgramSwap, WhenNothingCanBeMovedTheOldProgramStays)
{
    SwapFixture fixture;
    fixture.target.deleteFile();
    fixture.temp.write ("install/Hub/inside", "x");
    // Here the set-aside name is itself taken by a folder with contents, so "Hub" can be neither
    // renamed over nor moved aside.
    fixture.temp.write ("install/Hub.old/kept", "a folder is never deleted to make room");

    // This outcome is distinct from notCopied: the copy succeeded, but no room could be made for
    // it. The list of names below shows that the copy is removed in this case too.
    EXPECT_EQ (ProgramSwap::replaceProgram (fixture.newProgram, fixture.target), ProgramSwap::Outcome::notSetAside);

    EXPECT_TRUE ((fixture.temp / "install/Hub/inside").existsAsFile());
    EXPECT_TRUE ((fixture.temp / "install/Hub.old/kept").existsAsFile());
    EXPECT_EQ (namesIn (fixture.folder), juce::StringArray ({ "Hub", "Hub.old" }));
}

TEST (ProgramSwap, SetAsideNameIsTheWholeFileNamePlusOld)
{
    EXPECT_EQ (ProgramSwap::setAsideFileFor (juce::File ("/home/ann/.local/share/VORN AUDIO Hub/VORN AUDIO Hub")),
               juce::File ("/home/ann/.local/share/VORN AUDIO Hub/VORN AUDIO Hub.old"));
    // The dots of a version must not be taken for a file extension. Replacing the part after the
    // last dot would give "VORN-AUDIO-Hub-Setup-0.6.old"; ".old" is added to the whole name
    // instead.
    EXPECT_EQ (ProgramSwap::setAsideFileFor (juce::File ("/tmp/VORN-AUDIO-Hub-Setup-0.6.2")),
               juce::File ("/tmp/VORN-AUDIO-Hub-Setup-0.6.2.old"));
}
