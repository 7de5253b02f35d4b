#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** Starting programs for the tools' tests with a chosen environment, and ending them. */
namespace ChildProgram
{
/** Starts arguments[0] (a full path) with this process's environment, minus the variables
    named in removed, plus the "NAME=value" entries in added. A quiet program's output goes
    nowhere. Returns its id, 0 on failure. */
pid_t start (const juce::StringArray& arguments, const juce::StringArray& removed = {},
             const juce::StringArray& added = {}, bool isQuiet = false);

/** Waits up to timeoutMs for the program to end; true when it did. */
bool waitForExit (pid_t pid, int timeoutMs);

/** Asks the program to end with SIGTERM, then forces it after timeoutMs. True when it
    ended on the request. */
bool stop (pid_t pid, int timeoutMs);
}
