#include "app/ApplyMode.h"

#include "install/apply/ApplyJob.h"
#include "install/apply/JobFile.h"
#include "install/apply/ScopeFolders.h"
#include "install/apply/TrustedSource.h"
#include "platform/Folders.h"
#include "platform/OwnFiles.h"

int runApplyMode (const juce::String& jobFilePath)
{
    // pkexec clears the environment, so a user can't steer this step with it; tests that
    // run the child directly point it at their own folder.
    const auto testFolder = Folders::testFolder();
    if (testFolder != juce::File())
        Folders::setTestFolderOverrides (testFolder);

    // The job file and its result come only from the invoking user's private temp folder.
    const auto source = TrustedSource::forJobFile (jobFilePath);
    const auto jobText = source.readFile (jobFilePath);
    const auto loaded = JobFile::entriesFromText (jobText.value_or (juce::String()));

    const auto error = loaded.entries.empty() ? juce::String (JobFile::emptyJobText)
                                              : applyJobEntries (loaded.entries, source, foldersFor (InstallScope::everyone));

    // What the step set aside reaches the Hub's status line through the notes, written
    // before the result, which the Hub waits for.
    if (const auto notes = OwnFiles::takeReports(); ! notes.isEmpty())
        source.writeFile (JobFile::notesFileFor (juce::File (jobFilePath)).getFullPathName(), JobFile::notesText (notes));

    const auto resultPath = JobFile::resultFileFor (juce::File (jobFilePath)).getFullPathName();
    source.writeFile (resultPath, JobFile::resultText (error));
    return error.isEmpty() ? 0 : 1;
}
