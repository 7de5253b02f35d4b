// Starting a program detached, and finding it among the running processes.

#include "platform/DetachedLaunch.h"
#include "platform/RunningProcesses.h"
#include "support/SpawnedProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
/** Waits up to five seconds for `file` to hold a whole line of text. */
juce::String waitForLine (const juce::File& file)
{
    for (int i = 0; i < 100; ++i)
    {
        const auto text = file.loadFileAsString();
        if (text.endsWithChar ('\n'))
            return text.trimEnd();
        juce::Thread::sleep (50);
    }
    return {};
}
}

TEST (RunningProcesses, ListsThisProcessWithItsProgramInIdOrder)
{
    const auto processes = RunningProcesses::snapshot();
    ASSERT_FALSE (processes.empty());

    const auto self = std::find_if (processes.begin(), processes.end(), [] (auto& p) { return p.pid == (int) ::getpid(); });
    ASSERT_NE (self, processes.end());
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (self->executablePath, program.getFullPathName());
    EXPECT_EQ (self->executableName, program.getFileName());
    EXPECT_TRUE (std::is_sorted (processes.begin(), processes.end(), [] (auto& a, auto& b) { return a.pid < b.pid; }));
}

TEST (DetachedLaunch, StartsTheProgramInItsOwnSessionWithWordsAsGiven)
{
    TempFolder folder;
    const auto out = folder / "out.txt";
    // Each argument arrives whole: spaces and quotes are not split or read by any shell.
    const juce::StringArray arguments { "-c", "echo \"$$ $(cut -d' ' -f6 /proc/$$/stat) $1|$2\" > \"$0\"",
                                        out.getFullPathName(), "two words", "\"quoted\"" };
    ASSERT_EQ (DetachedLaunch::start (juce::File ("/bin/sh"), arguments), juce::String());

    const auto fields = juce::StringArray::fromTokens (waitForLine (out), " ", {});
    ASSERT_GE (fields.size(), 3) << out.loadFileAsString();
    EXPECT_NE (fields[1].getIntValue(), (int) ::getsid (0)) << "the program runs in a session of its own";
    EXPECT_EQ (fields.joinIntoString (" ", 2), "two words|\"quoted\"");
}

TEST (DetachedLaunch, SaysWhenTheProgramCannotStart)
{
    TempFolder folder;
    const auto notExecutable = folder.write ("plain.txt", "not a program");

    for (const auto& program : { folder / "missing", notExecutable, folder.get() })
        EXPECT_TRUE (DetachedLaunch::start (program, {}).startsWith ("Couldn't start")) << program.getFullPathName();
}

TEST (DetachedLaunch, RemovesAFolderOnlyAfterTheProcessHasEnded)
{
    TempFolder temp;
    // Every character a shell would act on, in the folder's own name; the remover works in
    // the folder the tests run in, where a command in it would leave its mark.
    const auto marker = juce::File::getCurrentWorkingDirectory().getChildFile ("vorn-hub-removal-ran");
    const auto folder = temp / "a b;'\"$(touch vorn-hub-removal-ran)`touch vorn-hub-removal-ran`";
    temp.write (folder.getFileName() + "/program", "program");
    temp.write (folder.getFileName() + "/more/inside", "data");
    const auto neighbour = temp.write ("neighbour", "stays");

    SpawnedProcess hub ({ "/bin/sleep", "30" }, temp / "sleep.log");
    ASSERT_EQ (DetachedLaunch::removeAfterExit (folder, (int) hub.getPid()), juce::String());

    juce::Thread::sleep (800);
    EXPECT_TRUE (folder.isDirectory()) << "nothing goes while the process runs";

    hub.stop();
    for (int i = 0; i < 100 && folder.exists(); ++i)
        juce::Thread::sleep (50);

    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (neighbour.existsAsFile());
    EXPECT_FALSE (marker.exists()) << "the folder's name was never read as a command";
}
