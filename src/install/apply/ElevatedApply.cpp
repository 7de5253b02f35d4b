#include "install/apply/ElevatedApply.h"

#include "install/apply/ElevationResult.h"
#include "install/apply/JobFile.h"
#include "install/JobTexts.h"
#include "install/TempFolderLocks.h"
#include "platform/FileModes.h"
#include "platform/OwnFiles.h"

namespace
{
// How often the wait looks whether pkexec has ended; the Hub's closing ends it at once.
constexpr int processCheckMs = 50;
// How long an ended pkexec may take to go.
constexpr int endedPkexecMs = 1000;
}

bool makePrivateFolder (const juce::File& folder)
{
    return folder.createDirectory() && FileModes::setMode (folder, 0700);
}

ApplyResult applyElevated (const std::vector<JobEntry>& entries, const ElevatedLaunch& launch, const StopSignal& closing)
{
    // Without its job file the step can't even be asked for: as if no prompt could be shown.
    const ApplyResult couldNotStart { ElevationResult::couldNotStartText, true };

    const auto& tempFolder = launch.tempFolder;
    if (! makePrivateFolder (tempFolder))
        return couldNotStart;

    // The job's files are held while the step runs: another Hub's clean-up leaves them, and
    // another Hub's job, started in the same millisecond, takes the next name.
    const auto now = juce::Time::currentTimeMillis();
    juce::File jobFile;
    std::optional<FileLock> held;
    for (int step = 0; step < 100 && ! held.has_value(); ++step)
    {
        jobFile = JobFile::jobFileIn (tempFolder, now + step);
        held = TempFolderLocks::tryToHold (tempFolder, TempFolderLocks::holdNameOf (jobFile));
    }
    if (! held.has_value())
        return couldNotStart;

    const auto resultFile = JobFile::resultFileFor (jobFile);
    const auto notesFile = JobFile::notesFileFor (jobFile);
    resultFile.deleteFile();
    notesFile.deleteFile();
    if (! JobFile::writeJobFile (jobFile, entries))
        return couldNotStart;

    juce::ChildProcess pkexec;
    const bool started = pkexec.start (juce::StringArray { launch.pkexec, "--disable-internal-agent", launch.executable.getFullPathName(),
                                                           "--apply", jobFile.getFullPathName() },
                                       juce::ChildProcess::wantStdErr);
    juce::String errorOutput;
    int exitCode = -1;
    if (started)
    {
        // Asked once more after it has ended, JUCE would forget pkexec's exit code.
        bool hasEnded = false;
        while (! (hasEnded = ! pkexec.isRunning()))
            if (closing.waitFor (processCheckMs))
                break;

        if (! hasEnded)
        {
            // The Hub is closing. While the prompt is open pkexec is still this user's, and
            // ending it withdraws the prompt; once the step runs as the administrator it
            // isn't, and the step carries on alone, still reading the job file.
            pkexec.kill();
            if (pkexec.waitForProcessToFinish (endedPkexecMs))
            {
                jobFile.deleteFile();
                resultFile.deleteFile();
                notesFile.deleteFile();
            }
            return { JobTexts::closing };
        }

        // pkexec has ended, so its error output is whole and reading it can't wait.
        errorOutput = pkexec.readAllProcessOutput();
        exitCode = (int) pkexec.getExitCode();
    }

    const auto elevation = elevationResultOf (started, exitCode, errorOutput);
    const auto resultText = resultFile.loadFileAsString();
    for (const auto& note : JobFile::notesFromText (notesFile.loadFileAsString()))
        OwnFiles::addReport (note);
    jobFile.deleteFile();
    resultFile.deleteFile();
    notesFile.deleteFile();

    if (elevation.outcome != ElevationResult::Outcome::ran)
        return { elevation.error, true };
    return { JobFile::errorFromResultText (resultText) };
}
