// Stands in for the Hub's install worker in the elevated-path tests: run as an ordinary
// user, it lays out an unpacked bundle and a job in that user's private temp folder the way
// the worker does, then goes through the real elevation (pkexec) and reports the text the
// user would read.
//
//   vorn-elevated-probe HUB_PROGRAM [--from FOLDER] [--job-only]
//
// --from installs FOLDER instead of the bundle it makes; --job-only writes the job file,
// prints its path and stops before elevating. What the step reports about files it set
// aside is printed before the result, one "note: " line each.

#include "install/apply/ElevatedApply.h"
#include "install/apply/JobFile.h"
#include "platform/FileModes.h"
#include "platform/Folders.h"
#include "platform/OwnFiles.h"
#include "support/UnpackedBundle.h"

#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    if (arguments.isEmpty())
    {
        std::cerr << "usage: vorn-elevated-probe HUB_PROGRAM [--from FOLDER] [--job-only]\n";
        return 2;
    }

    const juce::File hubProgram (arguments[0]);
    const auto tempFolder = Folders::hubTempFolder();
    if (! makePrivateFolder (tempFolder))
    {
        std::cerr << "couldn't make " << tempFolder.getFullPathName() << "\n";
        return 2;
    }

    const auto fromIndex = arguments.indexOf ("--from");
    const auto from = fromIndex > 0 ? juce::File (arguments[fromIndex + 1])
                                    : makeUnpackedBundle (tempFolder.getChildFile ("corvale-one/unpacked"));
    const std::vector<JobEntry> entries { { "install", "corvale-one", "1.4.2", "Corvale One.vst3", "", "", from.getFullPathName(), {} } };

    if (arguments.contains ("--job-only"))
    {
        const auto jobFile = JobFile::jobFileIn (tempFolder, juce::Time::currentTimeMillis());
        if (! JobFile::writeJobFile (jobFile, entries))
            return 2;
        std::cout << jobFile.getFullPathName() << "\n";
        return 0;
    }

    // What the step had to set aside comes first, each on a line of its own.
    const auto result = applyElevated (entries, { tempFolder, hubProgram }, StopSignal {});
    for (const auto& note : OwnFiles::takeReports())
        std::cout << "note: " << note << "\n";
    std::cout << "result: " << result.error << "\n";
    return 0;
}
