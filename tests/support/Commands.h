#pragma once

#include <juce_core/juce_core.h>

/** Runs a program with arguments (no shell) and returns its exit code, or -1 when it
    couldn't start or ran past the time limit. Standard output goes to `output` if given. */
inline int runCommand (const juce::StringArray& arguments, juce::String* output = nullptr, int timeoutMs = 30000)
{
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;
    auto text = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return -1;
    }
    if (output != nullptr)
        *output = text;
    return (int) process.getExitCode();
}
