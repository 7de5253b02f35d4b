#pragma once

#include <juce_core/juce_core.h>

/** The elevated apply step ("--apply <job file>"): reads the job file, makes the changes
    and writes the result file beside it. Returns the process exit code: 0 when every entry
    was applied, 1 otherwise. No window. */
int runApplyMode (const juce::String& jobFilePath);
