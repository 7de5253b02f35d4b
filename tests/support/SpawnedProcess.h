#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A program the tests start and own: its output goes to a log file, extra environment
    variables can be given, and the destructor ends it (SIGTERM, then SIGKILL). */
class SpawnedProcess
{
public:
    SpawnedProcess (const juce::StringArray& arguments, const juce::File& logFile,
                    const juce::StringPairArray& extraEnvironment = {});
    ~SpawnedProcess();

    bool isRunning() const;
    pid_t getPid() const noexcept { return pid; }

    /** Sends SIGTERM and waits up to `timeoutMs`, then kills. Returns the exit code, or -1. */
    int stop (int timeoutMs = 5000);

private:
    pid_t pid = -1;
    mutable bool exited = false;
    int exitCode = -1;

    JUCE_DECLARE_NON_COPYABLE (SpawnedProcess)
};
