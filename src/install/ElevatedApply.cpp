/*
 * Hands a list of entries to an elevated run of a program through files and collects its answer. A
 * name is first reserved with a lock and the job file written under it. pkexec then runs to its
 * end, and the result and notes files are read before all three are deleted. The lock is a local
 * of the function, so it also covers that clean-up.
 */
#include "install/ElevatedApply.h"

#include "install/ElevationResult.h"
#include "install/JobFile.h"
#include "install/TempFolderLocks.h"
#include "platform/FileModes.h"
#include "platform/OwnFiles.h"

bool makePrivateFolder (const juce::File& folder)
{
    return folder.createDirectory() && FileModes::setMode (folder, 0700);
}

juce::String applyElevated (const std::vector<JobEntry>& entries, const juce::File& tempFolder, const juce::File& executable)
{
    if (! makePrivateFolder (tempFolder))
        return "The installer couldn't start";

    // The job's files are held while the step runs: another Hub's clean-up leaves them, and
    // another Hub's job, started in the same millisecond, takes the next name.
    const auto now = juce::Time::currentTimeMillis();
    juce::File jobFile;
    std::optional<FileLock> held;
    // Tries up to 100 names: with `now` at 5000 and the names for 5000 and 5001 already held, the
    // third pass takes 5002.
    for (int step = 0; step < 100 && ! held.has_value(); ++step)
    {
        jobFile = JobFile::jobFileIn (tempFolder, now + step);
        held = TempFolderLocks::tryToHold (tempFolder, TempFolderLocks::holdNameOf (jobFile));
    }
    if (! held.has_value())
        return "The installer couldn't start";

    const auto resultFile = JobFile::resultFileFor (jobFile);
    const auto notesFile = JobFile::notesFileFor (jobFile);
    // Leftovers under the same name would otherwise pass for this run's answer if the step ended
    // without writing its own.
    resultFile.deleteFile();
    notesFile.deleteFile();
    if (! JobFile::writeJobFile (jobFile, entries))
        return "The installer couldn't start";

    juce::ChildProcess pkexec;
    const bool started = pkexec.start (juce::StringArray { "/usr/bin/pkexec", "--disable-internal-agent",
                                                           executable.getFullPathName(), "--apply", jobFile.getFullPathName() },
                                       juce::ChildProcess::wantStdErr);
    juce::String errorOutput;
    int exitCode = -1;
    if (started)
    {
        // Output is drained before the wait, since a child blocked on a full pipe would never
        // exit. The wait has no time limit.
        errorOutput = pkexec.readAllProcessOutput();
        pkexec.waitForProcessToFinish (-1);
        exitCode = (int) pkexec.getExitCode();
    }

    const auto elevation = elevationResultOf (started, exitCode, errorOutput);
    const auto resultText = resultFile.loadFileAsString();
    for (const auto& note : JobFile::notesFromText (notesFile.loadFileAsString()))
        OwnFiles::addReport (note);
    jobFile.deleteFile();
    resultFile.deleteFile();
    notesFile.deleteFile();

    // The result text counts only when the step really ran; the notes above are reported either
    // way.
    if (elevation.outcome != ElevationResult::Outcome::ran)
        return elevation.error;
    return JobFile::errorFromResultText (resultText);
}
